// The timer label's clock driven through its Lua functions: a count-down to
// its one 175, a stopped timer, a hidden one past its end, the pause, the
// count-up and its end at clock 65535 s.
#include <gtest/gtest.h>

#include <string>

#include "TimerStage.h"

namespace xtest {
namespace {

using TimerClock = TimerStage;

TEST_F(TimerClock, NinetySecondsCountDownInMinutesAndEndWithOneEvent) {
    run("timer:setTimer(90)");
    EXPECT_EQ(Text(), "01:30");
    EXPECT_FLOAT_EQ(std::stof(eval("timer:getLeftTimes()")), 90000.0f);
    Pass(500);
    Tick();
    EXPECT_EQ(Text(), "01:30");  // the tick measures from the start
    Pass(500);
    Tick();
    EXPECT_EQ(Text(), "01:29");
    Pass(88000);
    Tick();
    Pass(500);
    Tick();
    EXPECT_EQ(Text(), "00:01");
    Pass(400);
    Tick();
    EXPECT_EQ(Text(), "00:00");
    Pass(200);
    Tick();  // its last time was still before the end
    EXPECT_EQ(Hits("out"), 0);
    EXPECT_EQ(m_pTimer->m_byRunning, 1);
    Tick();
    EXPECT_EQ(Hits("out"), 1);
    EXPECT_EQ(m_pTimer->m_byRunning, 0);
    EXPECT_EQ(eval("timer:getLeftTimes()"), "0");
    Pass(5000);
    Tick();
    EXPECT_EQ(Hits("out"), 1);
    EXPECT_EQ(Text(), "00:00");
}

TEST_F(TimerClock, ATimerOfNoSecondsShowsZeroAndNeverEnds) {
    run("timer:setFormat(0) timer:setTimer(0)");
    EXPECT_EQ(Text(), "0");
    EXPECT_EQ(m_pTimer->m_byRunning, 0);
    for (int i = 0; i < 3; ++i) {
        Pass(1000);
        Tick();
    }
    EXPECT_EQ(Hits("out"), 0);
    EXPECT_EQ(eval("timer:getLeftTimes()"), "0");
}

TEST_F(TimerClock, AHiddenTimerStandsStillPastItsEndUntilShownAgain) {
    run("timer:setTimer(2)");
    Pass(1500);
    Tick();
    run("timer:ShowWindow(false)");
    Pass(5000);
    Tick();
    Tick();
    EXPECT_EQ(Hits("out"), 0);
    EXPECT_EQ(Text(), "00:02");
    run("timer:ShowWindow(true)");
    Tick();  // measures from the tick before it was hidden
    EXPECT_EQ(Text(), "00:00");
    EXPECT_EQ(Hits("out"), 0);
    Tick();
    EXPECT_EQ(Hits("out"), 1);
}

TEST_F(TimerClock, APauseKeepsTheTimeLeftAndOnlyAChangeOfStateCounts) {
    run("timer:setTimer(90)");
    Pass(10000);
    Tick();
    run("timer:setPauseStates(1)");
    EXPECT_FLOAT_EQ(m_pTimer->m_fPauseLeft, 80.0f);
    Pass(100000);
    Tick();
    EXPECT_EQ(Text(), "01:30");
    EXPECT_FLOAT_EQ(std::stof(eval("timer:getLeftTimes()")), 80000.0f);
    run("timer:setPauseStates(2)");  // already paused: nothing is taken again
    EXPECT_EQ(m_pTimer->m_byPause, 1);
    run("timer:setPauseStates(0)");
    EXPECT_FLOAT_EQ(m_pTimer->m_fLastTime, Now());
    EXPECT_FLOAT_EQ(m_pTimer->m_fEndTime, Now() + 80.0f);
    Pass(5000);
    run("timer:setPauseStates(0)");  // already running: the end stays
    EXPECT_FLOAT_EQ(m_pTimer->m_fEndTime, m_pTimer->m_fLastTime + 80.0f);
    Tick();
    EXPECT_EQ(Text(), "01:20");
    EXPECT_EQ(Hits("out"), 0);
}

TEST_F(TimerClock, ACountUpJumpsWithTheClockAndEndsAtItsFixedClockValue) {
    WithoutTicks();
    run("timer:startTimer()");
    EXPECT_EQ(Text(), "00:00");
    Pass(100000);
    Tick();
    EXPECT_EQ(Text(), "01:40");
    EXPECT_FLOAT_EQ(std::stof(eval("timer:getCurTime()")), 100.0f);
    Pass(65536000);
    Tick();
    EXPECT_EQ(Hits("out"), 0);
    ASSERT_GT(Now(), XTimerLabel::kCountUpEnd);
    EXPECT_EQ(m_pTimer->m_nShowSec, int(Now() - m_pTimer->m_fStartTime));
    Tick();
    EXPECT_EQ(Hits("out"), 1);
    // Started again past that clock value, it ends at its first tick.
    run("timer:startTimer()");
    EXPECT_EQ(Text(), "00:00");
    Tick();
    EXPECT_EQ(Hits("out"), 2);
}

TEST_F(TimerClock, AHandlerOfTheEndCanStartTheTimerAgain) {
    run("RegEvent(175, function() timer:setTimer(5) end, " +
        std::to_string(reinterpret_cast<uintptr_t>(m_pTimer)) + ")");
    run("timer:setTimer(1)");
    Pass(1500);
    Tick();
    Tick();
    EXPECT_EQ(Hits("out"), 1);
    EXPECT_EQ(Text(), "00:05");
    EXPECT_EQ(m_pTimer->m_byRunning, 1);
    Pass(1000);
    Tick();
    Pass(1000);
    Tick();
    EXPECT_EQ(Text(), "00:04");
}

}  // namespace
}  // namespace xtest

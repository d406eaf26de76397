// The script timers from Lua, on the director's logic time moved by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LuaBusStage.h"
#include "XRender/XDirector.h"

namespace {

// Drives the manager's timer slots through Lua calls, on a time that the tests move by hand.
// Handlers append to the Lua global `got`; tickAt moves the director's logic time on and runs the
// manager once, and calls() hands back what was appended and empties it, so an expectation covers
// just the ticks since the previous look. Times in the tests are seconds after m_dBase and can
// only go forward. Slot numbers are asserted directly, so a test relies on starting with free
// slots.
class Timers : public xtest::LuaBusStage {
protected:
    Timers() : m_pDirector(XSingleton<XDirector>::InstancePtr()) {
        // Whole thousands of seconds, so that a test run after others in one
        // process sees the same times as one run alone (from 0).
        m_dBase = std::ceil(m_pDirector->GetLogicSeconds() / 1000.0) * 1000.0;
        run("got = '' f = function(v) got = got .. v .. ';' end");
    }

    // Moves the logic time to `seconds` after the base and runs one tick.
    void tickAt(double seconds) {
        // Rounded rather than cut, so that a time such as 11.99, which a double cannot hold
        // exactly, does not end up a microsecond short.
        const uint64_t target = uint64_t(std::llround((m_dBase + seconds) * 1e6));
        // The step below is an unsigned difference: a target in the past would wrap to a huge one,
        // so the assertion leaves tickAt first.
        ASSERT_GE(target, m_pDirector->GetLogicMicros());
        const uint64_t last = uint64_t(m_pDirector->GetLastRun().tv_sec) * 1000000u +
                              uint64_t(m_pDirector->GetLastRun().tv_usec);
        // run() takes a clock time, not a step, so the distance still to go is added to the last
        // run: with that at 5 s, logic time 1000 s and target 1010 s, it is given 15 s.
        m_pDirector->run(eng::TimeVal::fromMicros(last + (target - m_pDirector->GetLogicMicros())));
        XTimerManger::OnFrame();
    }

    // The calls since the last look, and clears them.
    std::string calls() {
        std::string value = eval("got");
        run("got = ''");
        return value;
    }

    // The slot keeps its due time as a float; near 1,000 s neighbouring floats are about 0.00006
    // apart, hence the tolerance where this is compared.
    float due(int slot) const { return XTimerManger::m_astTimeInfo[slot].m_fDueTime - float(m_dBase); }

    XDirector* m_pDirector;
    double m_dBase = 0;
};

TEST_F(Timers, ARepeatingTimerCatchesUpItsLatenessAndIsFreedAfterItsLastCall) {
    tickAt(10.0);
    EXPECT_EQ(eval("RegM_Timer(2, f, 7, 3)"), "0");
    tickAt(11.99);
    EXPECT_EQ(calls(), "");
    tickAt(12.01);
    EXPECT_EQ(calls(), "7;");
    // Due at 12.00, the timer ran 0.01 late. The lateness comes off the next due time: 12.00 + 2 -
    // 0.01 = 13.99, not 14.00.
    EXPECT_NEAR(due(0), 13.99, 1e-3);
    EXPECT_EQ(XTimerManger::m_astTimeInfo[0].m_nRepeat, 2);
    XTimerManger::OnFrame();  // a second run at the same time: not due yet
    EXPECT_EQ(calls(), "");
    tickAt(13.99);
    EXPECT_EQ(calls(), "7;");
    EXPECT_FALSE(XTimerManger::IsFree(0));
    tickAt(15.99);
    EXPECT_EQ(calls(), "7;");
    EXPECT_TRUE(XTimerManger::IsFree(0));
    EXPECT_EQ(XTimerManger::m_astTimeInfo[0].m_nLuaFunc, -1);
    tickAt(30.0);
    EXPECT_EQ(calls(), "");
}

TEST_F(Timers, EveryTickAndRepeatZeroRunUntilDeleted) {
    tickAt(1.0);
    // A repeat of 65535 means every tick: the interval of 1 s is not waited for, as the call at
    // 1.016 shows.
    EXPECT_EQ(eval("RegM_Timer(1, f, 0, 65535)"), "0");
    EXPECT_EQ(eval("RegM_Timer(1, function(v) got = got .. 'z' .. v .. ';' end, 5, 0)"), "1");
    EXPECT_EQ(eval("RegS_Timer(0.5, f)"), "2");  // the parameter defaults to -1
    tickAt(1.016);
    EXPECT_EQ(calls(), "0;");
    tickAt(1.6);
    EXPECT_EQ(calls(), "0;-1;");
    tickAt(2.0);
    EXPECT_EQ(calls(), "0;z5;");
    XTimerManger::OnFrame();
    // The z timer runs again though no time has passed: with a repeat of 0 the interval holds back
    // only the first call.
    EXPECT_EQ(calls(), "0;z5;");
    run("DelTimer(0)");
    tickAt(9.0);
    EXPECT_EQ(calls(), "z5;");
    run("DelTimer(1)");
    tickAt(10.0);
    EXPECT_EQ(calls(), "");
}

TEST_F(Timers, RefusalsAndWrongCallsAreLoggedWithTheirTexts) {
    struct Case {
        const char* call;
        const char* result;  // the number of results, then the first
        const char* log;
    };
    const Case cases[] = {
        {"RegS_Timer(0, f)", "1 -1", "XTimerManger::RegTime is error!!!!!"},
        {"RegS_Timer(-1, f)", "1 -1", "XTimerManger::RegTime is error!!!!!"},
        {"RegS_Timer(1)", "0 nil", "RegS_Timer param must be 2 or 3!!"},
        {"RegS_Timer(1, f, 1, 1)", "0 nil", "RegS_Timer param must be 2 or 3!!"},
        {"RegM_Timer(1, f, 0)", "0 nil", "RegM_Timer param must be 4!!"},
        {"DelTimer()", "0 nil", "DelTimer param must be 1!!"},
        {"DelTimer(32)", "0 nil", "XTimerManger::DelTimeById index[32] is over!!!!!"},
        {"DelTimer(-1)", "0 nil", "XTimerManger::DelTimeById index[-1] is over!!!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_log.clear();
        // The call runs twice here, once to count its results and once for the first of them. The
        // inner brackets cut the results to one, which turns no result into nil.
        EXPECT_EQ(eval(std::string("select('#', ") + c.call + ") .. ' ' .. tostring((" + c.call + "))"), c.result);
        EXPECT_TRUE(m_log.contains(c.log));
    }
    for (int slot = 0; slot < XTimerManger::TIMER_COUNT; ++slot) EXPECT_TRUE(XTimerManger::IsFree(slot));
    // Straight to the manager, past the Lua wrappers: a null state and a function reference of -1,
    // the value a freed slot holds, are refused as well.
    EXPECT_EQ(XTimerManger::RegTime(1.0f, nullptr, 1, 0, 1), -1);
    EXPECT_EQ(XTimerManger::RegTime(1.0f, L, -1, 0, 1), -1);
}

TEST_F(Timers, TheThirtyThirdIsRefused) {
    // Each timer's parameter is its own slot number, so the text collected below also shows the
    // order in which the slots are run.
    for (int slot = 0; slot < XTimerManger::TIMER_COUNT; ++slot)
        ASSERT_EQ(eval("RegS_Timer(1, f, " + std::to_string(slot) + ")"), std::to_string(slot));
    m_log.clear();
    EXPECT_EQ(eval("RegS_Timer(1, f)"), "-1");
    const auto lines = m_log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("XTimerManger::RegTime index is over!!!!!"), std::string::npos);
    EXPECT_NE(lines[1].find("XTimerManger::RegTime is error!!!!!"), std::string::npos);
    // A value that is not a function takes a slot that calls nothing.
    run("DelTimer(31)");
    EXPECT_EQ(eval("RegS_Timer(1, 'f', 9)"), "31");
    tickAt(1.5);
    std::string all;
    for (int slot = 0; slot < 31; ++slot) all += std::to_string(slot) + ";";
    EXPECT_EQ(calls(), all);
    EXPECT_TRUE(XTimerManger::IsFree(31));
}

TEST_F(Timers, AFailingHandlerIsLoggedAndItsSingleShotSlotFreed) {
    run("RegS_Timer(1, function() error('timer broke', 0) end) RegS_Timer(1, f, 4)");
    // A marker on the Lua stack: it must be the one value left after the tick, so neither handler
    // leaves anything behind.
    lua_pushinteger(L, 5);
    tickAt(1.0);
    ASSERT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    EXPECT_TRUE(m_log.contains("[ERROR] XTimerManger::OnFrame callback Info is[timer broke]!!!"));
    // The failure in slot 0 does not end the pass; slot 1 is still called in the same tick.
    EXPECT_EQ(calls(), "4;");
    EXPECT_TRUE(XTimerManger::IsFree(0));
    EXPECT_TRUE(XTimerManger::IsFree(1));
}

// Each row: h, registered in slot 0 by `reg` at 0 s, runs `body` on its first
// call at 1 s; then the calls of each tick (the time, or -1 for another tick
// at the same time).
TEST_F(Timers, HandlersThatRegisterIntoTheirOwnSlotOrALaterOne) {
    struct Tick {
        double at;
        const char* calls;
    };
    struct Case {
        const char* name;
        const char* reg;
        const char* body;
        Tick ticks[4];
    };
    // In the first two rows h frees slot 0 while it is running and f takes that same slot, so the
    // manager must not free or reschedule it afterwards as if it were still h's. In the last two h
    // still holds slot 0 and f goes to slot 1, which the pass reaches next: 0.5 s are not over
    // yet, but an every-tick timer runs at once, giving "h;8;".
    const Case cases[] = {
        {"a single shot re-registers its own slot", "RegS_Timer(1, h)", "DelTimer(0) RegS_Timer(2, f, 8)",
         {{1.0, "h;"}, {-1, ""}, {3.0, "8;"}, {9.0, ""}}},
        {"a repeating one re-registers its own slot", "RegM_Timer(1, h, 0, 3)", "DelTimer(0) RegM_Timer(1, f, 8, 2)",
         {{1.0, "h;"}, {2.0, "8;"}, {3.0, "8;"}, {9.0, ""}}},
        {"a single shot is not due in the same tick", "RegS_Timer(1, h)", "RegS_Timer(0.5, f, 8)",
         {{1.0, "h;"}, {-1, ""}, {1.5, "8;"}, {9.0, ""}}},
        {"every tick in a later slot fires in the same tick", "RegS_Timer(1, h)", "RegM_Timer(1, f, 8, 65535)",
         {{1.0, "h;8;"}, {-1, "8;"}, {1.5, "8;"}, {2.0, "8;"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int slot = 0; slot < XTimerManger::TIMER_COUNT; ++slot) XTimerManger::DelTimeById(slot);
        // The small addend makes the base later than the present time even at a whole thousand:
        // 1000 s gives 2000 s, where a bare ceil would stay at 1000 s.
        m_dBase = std::ceil(m_pDirector->GetLogicSeconds() / 1000.0 + 1e-9) * 1000.0;
        run(std::string("done = false h = function() got = got .. 'h;' if not done then done = true ") + c.body +
            " end end");
        tickAt(0.0);
        ASSERT_EQ(eval(c.reg), "0");
        for (const Tick& tick : c.ticks) {
            SCOPED_TRACE(tick.at);
            if (tick.at < 0)
                XTimerManger::OnFrame();
            else
                tickAt(tick.at);
            EXPECT_EQ(calls(), tick.calls);
        }
    }
}

}  // namespace

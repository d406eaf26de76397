// The timer label's Lua class on the real host (no GL: texts are not drawn):
// created and cast as a label, the label's functions through its base class,
// and the argument errors.
#include <gtest/gtest.h>

#include "XUI/Control/XTimerLabel.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

class TimerLua : public UILuaStage {
protected:
    TimerLua() {
        // The variable t holds the result of ToLabel, and the tests call timer and label functions
        // alike on it; plain is a real XLabel, kept to be passed as the wrong self.
        EXPECT_EQ("", Run("t = XTimerLabel:ToLabel(XTimerLabel:Create()) plain = XLabel:Create()"));
        m_pTimer = static_cast<XTimerLabel*>(Window("t"));
    }
    ~TimerLua() override {
        Run("plain:Cleanup()");
        // A failed creation leaves the pointer null, and this destructor still runs after the
        // tests' own null assertion has stopped them.
        if (m_pTimer) m_pTimer->Cleanup();
    }
    XTimerLabel* m_pTimer = nullptr;
};

TEST_F(TimerLua, ItsFunctionsAndTheLabelsReachTheTimer) {
    ASSERT_NE(m_pTimer, nullptr);
    ASSERT_EQ("", Run("t:setTextColor(255, 0, 0) t:setVerticalAlignment(0) t:setFormat(3) t:setTimer(3661) "
                      "t:setPauseStates(1)"));
    EXPECT_EQ(m_pTimer->m_byFormat, 3);
    EXPECT_EQ(m_pTimer->m_nShowSec, 3661);
    EXPECT_EQ(m_pTimer->m_fG, 0.0f);
    EXPECT_EQ(m_pTimer->m_byVAlign, 0);
    EXPECT_EQ(m_pTimer->m_byPause, 1);
    // The pause set above holds the time left, so a clock that moves on between the chunks does
    // not change it: 3661 s read as 3661000 ms, within 1 ms.
    EXPECT_EQ("", Run("assert(math.abs(t:getLeftTimes() - 3661000) < 1) assert(type(t:getCurTime()) == 'number') "
                      "t:startTimer() assert(XTimerLabel:ToBaseWindow(t) ~= nil)"));
    EXPECT_EQ(m_pTimer->m_byMode, XTimerLabel::MODE_UP);
}

TEST_F(TimerLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pTimer, nullptr);
    // The rows cover a missing argument, a wrong type, a surplus argument and a plain label as
    // self; the last one checks an inherited label function.
    const LuaRefusal refusals[] = {
        {"t:setTimer()", "error in function 'setTimer'."},
        {"t:setTimer('long')", "error in function 'setTimer'."},
        {"t:setFormat({})", "error in function 'setFormat'."},
        {"t:setPauseStates()", "error in function 'setPauseStates'."},
        {"t:getLeftTimes(1)", "error in function 'getLeftTimes'."},
        {"t:startTimer(1)", "error in function 'startTimer'."},
        {"t:getCurTime('now')", "error in function 'getCurTime'."},
        {"XTimerLabel.setTimer(plain, 5)", "error in function 'setTimer'."},
        {"t:setText()", "error in function 'setText'."},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // No refused setTimer or startTimer may have set the timer going.
    EXPECT_EQ(m_pTimer->m_byRunning, 0);
}

}  // namespace
}  // namespace xtest

// The function panel's own Lua functions on the real host: what each one
// sets, the kit's number rule, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XFuncPanel.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Hands a pooled function panel to the Lua host as the global p, runs short chunks on it and reads
// the results from the panel's fields. Run gives an empty string when a chunk succeeds, and Error
// gives the message of one that must fail. The panel's place, set in the constructor, is the start
// from which the expected steps are worked out.
class FuncPanelLua : public UILuaStage {
protected:
    FuncPanelLua() {
        m_pPanel = static_cast<XFuncPanel*>(XFuncPanel::Create());
        m_pPanel->m_fX = 10;
        m_pPanel->m_fY = 20;
        Give("p", m_pPanel, "XFuncPanel");
    }
    // Runs before the base fixture's destructor, so the panel goes back to its pool while the host
    // still stands.
    ~FuncPanelLua() override { m_pPanel->Cleanup(); }

    XFuncPanel* m_pPanel;
};

TEST_F(FuncPanelLua, TheMoveAndTheUIMapFlagAreSetFromTheScripts) {
    ASSERT_EQ("", Run("p:SetMoveInfo(4, 50, -20, 3) p:SetMoveEvent(-2)"));
    EXPECT_EQ(m_pPanel->m_byMoving, XFuncPanel::MOVING);
    // From (10, 20) to (50, -20) in 4 frames: 40 / 4 = 10 across and -40 / 4 = -10 down.
    EXPECT_EQ(m_pPanel->m_fMoveStepX, 10.0f);
    EXPECT_EQ(m_pPanel->m_fMoveStepY, -10.0f);
    EXPECT_EQ(m_pPanel->m_wMoveDelay, 3);
    EXPECT_EQ(m_pPanel->m_wMoveEvent, -2);
    // Stops the move and forgets the move event as well.
    ASSERT_EQ("", Run("p:RestInfo()"));
    EXPECT_EQ(m_pPanel->m_byMoving, 0);
    EXPECT_EQ(m_pPanel->m_wMoveEvent, 0);
    ASSERT_EQ("", Run("p:SetMoveInfo(-1, 50, -20, 3)"));  // 0 frames
    // A negative frame count ends up as 0, and a move of no frames does not start.
    EXPECT_EQ(m_pPanel->m_byMoving, 0);

    struct Flag {
        const char* value;
        uint8_t stored;
    };
    // Fractions are dropped, a negative number becomes 0, and what is left is cut to a byte: 300 -
    // 256 = 44.
    for (const Flag& f : {Flag{"1", 1}, Flag{"-1", 0}, Flag{"300", 44}, Flag{"7.9", 7}}) {
        ASSERT_EQ("", Run(std::string("p:SetIsUIMap(") + f.value + ")"));
        EXPECT_EQ(m_pPanel->m_byUIMap, f.stored) << f.value;
    }
    // Without a map to clear, ClearUIMap leaves the move alone.
    ASSERT_EQ("", Run("p:SetMoveInfo(4, 50, -20, 0) p:ClearUIMap()"));
    EXPECT_EQ(m_pPanel->m_byMoving, XFuncPanel::MOVING);
}

TEST_F(FuncPanelLua, WrongArgumentsRaiseTheKitsErrorsAndLeaveTheStack) {
    // Two kinds of refusal: a wrong count or type of arguments, self included, names the function
    // in a general error, while a nil self gets the message about 'self'.
    const LuaRefusal refusals[] = {
        {"p:SetMoveInfo(4, 50, -20)", "error in function 'SetMoveInfo'."},
        {"p:SetMoveInfo(4, 50, -20, 0, 1)", "error in function 'SetMoveInfo'."},
        {"p:SetMoveInfo('a', 50, -20, 0)", "error in function 'SetMoveInfo'."},
        {"p:RestInfo(1)", "error in function 'RestInfo'."},
        {"p:SetMoveEvent()", "error in function 'SetMoveEvent'."},
        {"p:SetIsUIMap(true)", "error in function 'SetIsUIMap'."},
        {"p:SetUIMapId({})", "error in function 'SetUIMapId'."},
        {"p:ClearUIMap(p)", "error in function 'ClearUIMap'."},
        {"p.RestInfo(nil)", "invalid 'self' in function 'RestInfo'"},
        {"p.SetUIMapId(nil, 1)", "invalid 'self' in function 'SetUIMapId'"},
        {"XFuncPanel.RestInfo(plain)", "error in function 'RestInfo'."},
        {"XFuncPanel.SetMoveEvent(other, 3)", "error in function 'SetMoveEvent'."},
    };
    // Windows of other types, to show that a method taken from XFuncPanel refuses a self that is
    // no function panel. They stay global so that the last chunk can clean them up.
    ASSERT_EQ("", Run("other, plain = XPanel:ToPanel(XPanel:Create()), XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // Arguments are checked before anything is set: the refused calls leave no move and no event
    // behind.
    EXPECT_EQ(m_pPanel->m_byMoving, 0);
    EXPECT_EQ(m_pPanel->m_wMoveEvent, 0);
    ASSERT_EQ("", Run("other:Cleanup() plain:Cleanup()"));
}

}  // namespace
}  // namespace xtest

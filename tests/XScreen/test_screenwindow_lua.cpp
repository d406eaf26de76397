// The screen window's Lua functions on the real host: a script that moves a
// window and hears its events by the window's guid, the numbers cut to their
// parameters' widths, and the argument errors.
#include <gtest/gtest.h>

#include "XUI/Control/XScreen.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Drives one screen window from Lua while C++ ticks it and reads its fields. The constructor
// leaves the same window in the Lua global s and in m_pScreen, so a script's call shows in the
// members and a tick shows in what the next chunk asserts. Run returns an empty string when the
// chunk raised nothing, so a failed Lua assert surfaces as its text. Tests check m_pScreen before
// ticking, because Ticks uses it unguarded.
class ScreenWindowLua : public UILuaStage {
protected:
    ScreenWindowLua() {
        EXPECT_EQ("", Run("s = XScreen:ToScreen(XScreen:Create())"));
        m_pScreen = static_cast<XScreen*>(Window("s"));
    }
    ~ScreenWindowLua() override {
        if (m_pScreen) m_pScreen->Cleanup();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) m_pScreen->OnFrame();
    }
    XScreen* m_pScreen = nullptr;
};

TEST_F(ScreenWindowLua, AScriptMovesTheWindowAndHearsItsEndAsAScreenWindow) {
    ASSERT_NE(m_pScreen, nullptr);
    ASSERT_EQ("", Run(R"(
        s:SetPosition(0, 0) s:SetSize(50, 10)
        ended, changes = '', 0
        RegEvent(XSCREEN_SHOWEND, function(w)
            ended = ended .. string.format('%.2f %s ', w:GetCurRatio(), tostring(w:IsShowing()))
        end, s:GetObjGuid())
        RegEvent(XSCREEN_CHANGE, function() changes = changes + 1 end, s:GetObjGuid())
        s:ShowGotoF(0.8, 4)
        assert(s:IsShowing() and s:GetCurRatio() == 0)
    )"));
    Ticks(2);
    EXPECT_EQ("", Run("r = s:GetCurRatio() assert(math.abs(r - 0.4) < 1e-6, r)"));
    Ticks(2);
    // The end handler already reads the final ratio and a stopped window. The five changes are one
    // from ShowGotoF itself and one from each of the four ticks.
    EXPECT_EQ("", Run("assert(ended == '0.80 false ', ended) assert(changes == 5, changes)"));
    EXPECT_EQ(m_pScreen->m_fClipW, 40.0f);
}

TEST_F(ScreenWindowLua, NumbersAreCutToTheirParameters) {
    ASSERT_NE(m_pScreen, nullptr);
    // The type keeps only its low eight bits: 300 - 256 = 44. A tick count loses its fraction
    // instead, so 2.9 becomes 2.
    ASSERT_EQ("", Run("s:SetType(300)"));
    EXPECT_EQ(m_pScreen->m_byType, 44);
    ASSERT_EQ("", Run("s:ShowGotoF(0.5, 2.9)"));
    EXPECT_EQ(m_pScreen->m_dwTicksLeft, 2u);
    ASSERT_EQ("", Run("s:ShowGotoF(0.25, -5)"));
    EXPECT_EQ(m_pScreen->m_dwTicksLeft, 0u) << "a negative count is no ticks";
    EXPECT_EQ(m_pScreen->GetCurRatio(), 0.25f);
    // Too long a time is held at the 32-bit maximum; wrapping would have left 5000000000 -
    // 4294967296 = 705032704.
    ASSERT_EQ("", Run("s:ShowGotoT(1, 5000000000)"));
    EXPECT_EQ(m_pScreen->m_dwEndTime - m_pScreen->m_dwLastTime, 4294967295u);
    EXPECT_EQ(m_pScreen->m_byMode, XScreen::MODE_TIME);
    ASSERT_EQ("", Run("s:ShowSeto(1.25) assert(s:GetCurRatio() == 1.25) assert(not s:IsShowing())"));
}

TEST_F(ScreenWindowLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pScreen, nullptr);
    const LuaRefusal refusals[] = {
        {"s:SetType()", "error in function 'SetType'."},
        {"s:SetType('top')", "error in function 'SetType'."},
        {"s:ShowSeto()", "error in function 'ShowSeto'."},
        {"s:ShowSeto(0.5, 1)", "error in function 'ShowSeto'."},
        {"s:ShowGotoF(0.5)", "error in function 'ShowGotoF'."},
        {"s:ShowGotoF(0.5, {})", "error in function 'ShowGotoF'."},
        {"s:ShowGotoT(0.5)", "error in function 'ShowGotoT'."},
        {"s:ShowGotoT('half', 10)", "error in function 'ShowGotoT'."},
        {"s:GetCurRatio(1)", "error in function 'GetCurRatio'."},
        {"s:IsShowing(true)", "error in function 'IsShowing'."},
        {"s.ShowSeto(nil, 1)", "invalid 'self' in function 'ShowSeto'"},
        {"XScreen.ShowSeto(plain, 1)", "error in function 'ShowSeto'."},
        {"XScreen:ToScreen(1)", "error in function 'ToScreen'."},
    };
    // The refused chunks use plain, so it must exist before they run. It is a window but no screen
    // window: as self it gets the ordinary argument error, while ToScreen answers nil without
    // raising one.
    ASSERT_EQ("", Run("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    EXPECT_EQ(m_pScreen->m_dwTicksLeft, XScreen::FRESH_TICKS) << "no refused call moved it";
    EXPECT_EQ("", Run("assert(XScreen:ToScreen(plain) == nil) plain:Cleanup()"));
}

}  // namespace
}  // namespace xtest

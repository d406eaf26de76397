// The magic window's Lua functions on the real host: a script that sets the
// scaling and the hold and hears both events as a magic window by its guid,
// the numbers cut to their parameters' widths, and the argument errors.
#include <gtest/gtest.h>

#include "XUI/Control/XMagicWindow.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Holds one magic window that Lua knows as the global m and C++ as m_pMagic, so a test can call
// from a script and check the fields directly. Run returns the script's error text, and an empty
// string means it succeeded.
class MagicLua : public UILuaStage {
protected:
    MagicLua() {
        EXPECT_EQ("", Run("m = XMagicWindow:ToMigicWindow(XMagicWindow:Create())"));
        m_pMagic = static_cast<XMagicWindow*>(Window("m"));
        if (!m_pMagic) return;
        // Its tick runs only while it is shown.
        m_pMagic->ShowWindow(true);
    }
    ~MagicLua() override {
        // The script made the window but nothing in it gives it back, so the fixture does. The
        // null check covers a failed creation.
        if (m_pMagic) m_pMagic->Cleanup();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) m_pMagic->OnFrame();
    }
    XMagicWindow* m_pMagic = nullptr;
};

TEST_F(MagicLua, AScriptHoldsTheEndAndHearsBothEventsAsAMagicWindow) {
    ASSERT_NE(m_pMagic, nullptr);
    // Each handler is filtered by the guid of m and calls SetStayFrame on its argument, which
    // works only if the event passes a magic window and not a plain one.
    ASSERT_EQ("", Run(R"(
        heard = ''
        for _, id in ipairs({MIGIC_STOP, MIGIC_END}) do
            RegEvent(id, function(w) w:SetStayFrame(0) heard = heard .. id .. ' ' end, m:GetObjGuid())
        end
        m:SetStayFrame(3)
    )"));
    EXPECT_EQ(m_pMagic->m_nHoldTicks, 3);
    Ticks(2);
    EXPECT_EQ("", Run("assert(heard == '', heard)"));
    Ticks(1);
    EXPECT_EQ("", Run("assert(heard == '179 ', heard)"));
    // Setting the fields by hand puts the window on the last tick of a count with a hold of 5 to
    // come. That tick raises 180, whose handler sets the hold to 0, so 179 follows in the same
    // tick instead of five ticks later.
    m_pMagic->m_nHoldTicks = 5;
    m_pMagic->m_nTicksLeft = 1;
    Ticks(1);
    EXPECT_EQ("", Run("assert(heard == '179 180 179 ', heard)")) << "the handler's SetStayFrame(0) ended the hold";
}

TEST_F(MagicLua, NumbersAreCutToTheirParameters) {
    ASSERT_NE(m_pMagic, nullptr);
    ASSERT_EQ("", Run("m:SetStayFrame(70000)"));
    // The hold is 16 bits wide: 70000 - 65536 = 4464. Below, -2.7 loses its fraction towards zero
    // and gives -2, not -3.
    EXPECT_EQ(m_pMagic->m_nHoldTicks, 4464);
    ASSERT_EQ("", Run("m:SetStayFrame(-2.7)"));
    EXPECT_EQ(m_pMagic->m_nHoldTicks, -2);
    ASSERT_EQ("", Run("m:SetInfo(258, 5, 2, 1)"));
    EXPECT_EQ(m_pMagic->m_byAlign, XMagicWindow::ALIGN_RIGHT) << "258 is alignment 2";
    EXPECT_EQ(m_pMagic->m_nTicksLeft, 0) << "no picture: only the alignment";
}

TEST_F(MagicLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pMagic, nullptr);
    const LuaRefusal refusals[] = {
        {"m:SetInfo(1, 10, 2)", "error in function 'SetInfo'."},
        {"m:SetInfo(1, 10, 2, 1, 0)", "error in function 'SetInfo'."},
        {"m:SetInfo('centre', 10, 2, 1)", "error in function 'SetInfo'."},
        {"m:SetStayFrame()", "error in function 'SetStayFrame'."},
        {"m:SetStayFrame(true)", "error in function 'SetStayFrame'."},
        {"m.SetStayFrame(nil, 3)", "invalid 'self' in function 'SetStayFrame'"},
        {"XMagicWindow.SetInfo(plain, 1, 10, 2, 1)", "error in function 'SetInfo'."},
        {"XMagicWindow:ToMigicWindow('m')", "error in function 'ToMigicWindow'."},
    };
    // Must come before the refusals, since one row passes plain as self.
    ASSERT_EQ("", Run("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // A refused call must fail before it changes anything, so both fields still have their first
    // values.
    EXPECT_EQ(m_pMagic->m_nHoldTicks, 0);
    EXPECT_EQ(m_pMagic->m_byAlign, XMagicWindow::ALIGN_PLAIN);
    EXPECT_EQ("", Run("assert(XMagicWindow:ToMigicWindow(plain) == nil) plain:Cleanup()"));
}

}  // namespace
}  // namespace xtest

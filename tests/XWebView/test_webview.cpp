// The web view: the rectangle it asks the Java side for, one native view at a
// time shared by every web-view window, updates and removal only while it is
// up, the view kept after a clean-up, and the argument errors. The desktop
// Java side records the bridge's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XEvent/LuaBusStage.h"
#include "XUI/Control/XWebView.h"
#include "XUI/XUILua.h"
#include "platform/JavaSide.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

using Calls = std::vector<std::string>;

// Drives web-view windows from Lua and compares the calls that reach the recorded Java bridge with
// exact strings. The shown flag is a static shared by all the windows, and the recorder and the
// screen's height and scale are global too, so the constructor sets them all and the destructor
// puts them back. Without that, one test would change the result of the next. Each check goes
// through Taken, which hands over the calls made since the last reset and clears them.
class WebView : public LuaBusStage {
protected:
    // The initialisers save the old height and scale before the body overwrites them.
    WebView() : m_wScreenH(SCR_H), m_fScale(SCR_SCALE) {
        plat::desktopJavaSide().reset();
        XWebView::m_byIsShow = 0;
        SCR_H = 600;
        SCR_SCALE = 2.0f;
        tolua_XUI_Open(L);
        // A web view at (100, 50) of a parent at (30, 20), 400 x 300.
        run("p = XBaseWindow:Create() p:SetPosition(30, 20) "
            "w = XWebView:ToWebView(XWebView:Create()) w:SetPosition(70, 30) w:SetSize(400, 300) p:AddChild(w)");
    }
    ~WebView() override {
        run("p:Cleanup()");
        // Cleaning up the windows does not clear the flag, so it is reset by hand.
        XWebView::m_byIsShow = 0;
        SCR_H = m_wScreenH;
        SCR_SCALE = m_fScale;
        plat::desktopJavaSide().reset();
    }
    static Calls Taken() {
        // The calls are copied before the reset that empties the record.
        Calls calls = plat::desktopJavaSide().bridgeCalls();
        plat::desktopJavaSide().reset();
        return calls;
    }

private:
    uint16_t m_wScreenH;
    float m_fScale;
};

TEST_F(WebView, ThePageCoversTheWindowInPhysicalPixelsFromTheTopLeft) {
    EXPECT_EQ(eval("XWebView:GetIsShow()"), "0");
    run("w:ShowUIWebView('http://a/')");
    // x is (30 + 70) * 2 = 200. Windows measure y from the bottom, so the top edge is (600 - 50 -
    // 300) * 2 = 500, and the size doubles to 800 by 600.
    EXPECT_EQ(Taken(), Calls{"ShowUIWebView(http://a/,200,500,800,600)"});
    EXPECT_EQ(eval("XWebView:GetIsShow()"), "255");
}

TEST_F(WebView, ASecondShowFromAnyWindowOnlyChangesTheAddress) {
    // The rectangle of the second window never reaches the bridge, because the view already up
    // keeps the one it was first shown with.
    run("w:ShowUIWebView('a') w:ShowUIWebView('b') "
        "o = XWebView:ToWebView(XWebView:Create()) o:SetPosition(1, 2) o:SetSize(3, 4) o:ShowUIWebView('c') "
        "o:UpdateURL('d') o:Cleanup()");
    EXPECT_EQ(Taken(), (Calls{"ShowUIWebView(a,200,500,800,600)", "UpdateURL(b)", "UpdateURL(c)", "UpdateURL(d)"}));
}

TEST_F(WebView, UpdateAndRemoveWhileDownDoNothing) {
    run("w:UpdateURL('x') w:RemoveWebView()");
    EXPECT_TRUE(Taken().empty());
    // The first removal clears the flag, so the second removal and the update after it are
    // dropped.
    run("w:ShowUIWebView('a') w:RemoveWebView() w:RemoveWebView() w:UpdateURL('y')");
    EXPECT_EQ(Taken(), (Calls{"ShowUIWebView(a,200,500,800,600)", "RemoveWebView()"}));
    EXPECT_EQ(eval("XWebView:GetIsShow()"), "0");
    run("w:ShowUIWebView('b')");
    EXPECT_EQ(Taken(), Calls{"ShowUIWebView(b,200,500,800,600)"}) << "shown afresh after a removal";
}

TEST_F(WebView, ACleanUpLeavesTheViewUp) {
    run("w:ShowUIWebView('a') w:Cleanup()");
    Taken();
    EXPECT_EQ(eval("XWebView:GetIsShow()"), "255");
    EXPECT_EQ(XWebView::m_byIsShow, XWebView::SHOWN);
}

TEST_F(WebView, ARectangleOffTheScreenIsTruncatedAndNeverUndefined) {
    SCR_SCALE = 1.5f;
    // x is (30 - 40.9) * 1.5 = -16.35 and is cut toward zero to -16, and the width 16.05 becomes
    // 16. In Lua 0/0 is not a number and ends up as 0, while the huge height is held at the
    // largest 32-bit int.
    run("w:SetPosition(-40.9, 0/0) w:SetSize(10.7, 1e30) w:ShowUIWebView('a')");
    EXPECT_EQ(Taken(), Calls{"ShowUIWebView(a,-16,0,16,2147483647)"});
}

TEST_F(WebView, WrongArgumentsRaiseTheKitsErrors) {
    const LuaRefusal refusals[] = {
        {"w:ShowUIWebView()", "error in function 'ShowUIWebView'."},
        {"w:ShowUIWebView({})", "error in function 'ShowUIWebView'."},
        {"w:UpdateURL()", "error in function 'UpdateURL'."},
        {"w:RemoveWebView(1)", "error in function 'RemoveWebView'."},
        {"XWebView.GetIsShow()", "error in function 'GetIsShow'."},
        {"XWebView.ShowUIWebView(p, 'a')", "error in function 'ShowUIWebView'."},
    };
    ExpectRefused(refusals, [this](const char* chunk) {
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, chunk) != 0) error = lua_tostring(L, -1);
        // Restoring the top drops the error message, so refusals do not pile up on the Lua stack.
        lua_settop(L, top);
        const size_t at = error.find("]:");
        // Cuts off the chunk's name and line, which Lua puts in front: [string "w:UpdateURL()"]:1:
        // error in function... becomes error in function...
        if (at != std::string::npos) error = error.substr(error.find(": ", at) + 2);
        return error;
    });
    // No refused call got as far as the bridge.
    EXPECT_TRUE(Taken().empty());
}

}  // namespace
}  // namespace xtest

// The Lua class XUIManger: the two forms of ShowWindow, the waiting mark, the
// statics that change the layers, and nil where a text is expected.
#include <gtest/gtest.h>

#include <string>

#include "UILuaStage.h"

namespace {

// Each test runs short Lua chunks against the bound XUIManger class, then reads the C++ statics
// the call should have changed, such as a layer's tail window or the stored waiting mark. Windows
// are made as Lua globals so that Window() can fetch the same object for the C++ checks. Failures
// are examined through Error(), which drops the chunk's place, so the expected text can be matched
// at position 0. The layers and marks are static and outlive a test; the stage's destructor puts
// them back.
class ManagerFromLua : public xtest::UILuaStage {
protected:
    // Layer 2 holds `named` ("cee") under `top`, which is shown.
    void TwoInLayer2() {
        // The two literals join into one chunk without a separator, which Lua accepts after a
        // closing parenthesis. The order matters: `top` enters the layer second and so becomes its
        // tail, with `named` hidden beneath it.
        ASSERT_EQ("", Run("named = XBaseWindow:Create(); named:SetLayer(2)"
                          "top = XBaseWindow:Create(); top:SetLayer(2); top:ShowWindow(true)"));
        // The lookup by 'cee' goes through m_HashControl, so the window has to be registered there
        // before a test uses the name.
        Name(Window("named"), "cee");
    }
};

TEST_F(ManagerFromLua, ShowWindowByWindowLeavesThePreviousTopShown) {
    TwoInLayer2();
    ASSERT_EQ("", Run("XUIManger:ShowWindow(named, true)"));
    // The tail is the top of the layer. `top` was there after the setup, so this proves that
    // `named` was raised as well as shown.
    EXPECT_EQ(XUIManger::m_arrayLayer[2].m_pTail, Window("named"));
    EXPECT_TRUE(Window("named")->IsShown());
    EXPECT_TRUE(Window("top")->IsShown());
    ASSERT_EQ("", Run("XUIManger:ShowWindow(named, false)"));
    EXPECT_FALSE(Window("named")->IsShown());
}

TEST_F(ManagerFromLua, ShowWindowByNameHidesThePreviousTop) {
    TwoInLayer2();
    ASSERT_EQ("", Run("XUIManger:ShowWindow('cee', true)"));
    EXPECT_EQ(XUIManger::m_arrayLayer[2].m_pTail, Window("named"));
    EXPECT_TRUE(Window("named")->IsShown());
    EXPECT_FALSE(Window("top")->IsShown());
    // Nil and 7 must both pass without an error and without touching `named`. Lua takes a number
    // where a string is wanted, so 7 is looked up as the name '7', which no window here has.
    ASSERT_EQ("", Run("XUIManger:ShowWindow('cee', false); XUIManger:ShowWindow(nil, true)"
                      "XUIManger:ShowWindow(7, true)"));  // nil: no window; a number is a name
    EXPECT_FALSE(Window("named")->IsShown());
    // A table is neither a window nor a text, so neither form of the call accepts it.
    const std::string szText = Error("XUIManger:ShowWindow({}, true)");
    EXPECT_EQ(0u, szText.find("error in function 'ShowWindow'.")) << szText;
    // With a dot instead of a colon the class table is not passed, and 'cee' lands in the
    // receiver's place.
    EXPECT_EQ(0u, Error("XUIManger.ShowWindow('cee', true)").find("error in function 'ShowWindow'."));
}

TEST_F(ManagerFromLua, WaitingIsSetOnlyOnline) {
    struct Case {
        uint8_t byOffLine;
        const char* szValue;
        int nWaiting;  // GetWaiting after the call
    };
    // The numbers are cut to a byte: 257 becomes 1 and 256 becomes 0. A negative one gives 0, not
    // its low byte, which for -4 would be 252. The rows with 255 and 254 show that different
    // non-zero values of g_byOffLine block the mark.
    const Case aCases[] = {
        {255, "1", 0}, {0, "1", 1}, {255, "0", 0}, {0, "257", 1}, {0, "256", 0}, {254, "3", 0}, {0, "-4", 0},
    };
    for (const Case& c : aCases) {
        // The reset runs under the g_byOffLine of the row before. Later offline rows each follow
        // an online one, so the mark is already down when they start.
        XUIManger::m_byWaiting = 1;
        ASSERT_EQ("", Run("XUIManger:SetWaiting(0)"));
        g_byOffLine = c.byOffLine;
        ASSERT_EQ("", Run(std::string("XUIManger:SetWaiting(") + c.szValue + "); waiting = XUIManger:GetWaiting()"));
        EXPECT_EQ(Global("waiting"), c.nWaiting) << int(c.byOffLine) << " " << c.szValue;
    }
    g_byOffLine = 0;
    XUIManger::m_byWaiting = 1;
    ASSERT_EQ("", Run("XUIManger:SetWaiting(0)"));
    EXPECT_EQ(XUIManger::m_byWaiting, 0);
}

TEST_F(ManagerFromLua, LayerStaticsTakeTheirNumbersCutToBytes) {
    // As a byte, 260 is 4, since 260 - 256 = 4. Likewise 300 becomes 44, and that call only has to
    // return without an error.
    ASSERT_EQ("", Run("w = XBaseWindow:Create(); w:ShowWindow(true)"
                      "XUIManger:SetLayerTop(260, w)"  // 4
                      "XUIManger:SetLayerEvent(3, LAYEREVENT_5); XUIManger:SetLayerEvent(300, 9)"));
    EXPECT_EQ(XUIManger::m_arrayLayer[4].m_pTail, Window("w"));
    EXPECT_EQ(XUIManger::m_aunLayerEvent[3], 105u);
    EXPECT_EQ(XUIManger::GetLayerTop(4), Window("w"));
    ASSERT_EQ("", Run("XUIManger:HideWindowByLayer(4)"));
    EXPECT_FALSE(Window("w")->IsShown());
}

TEST_F(ManagerFromLua, TheOtherStaticsAnswerScripts) {
    ASSERT_EQ("", Run("w = XBaseWindow:Create()"));
    Name(Window("w"), "found");
    xtest::LogCapture quiet;  // the refusals' own lines
    EXPECT_EQ("", Run(R"(
        assert(XUIManger:LoadText('anything') == true)
        assert(XUIManger:GetWindow('found') == w and XUIManger:GetWindow('lost') == nil)
        assert(XUIManger:InitByXml('UI/none.xml') == false)
        assert(XUIManger:LoadImage('') == false)
        XUIManger:SetGuildOffset(3, 4)
        XUIManger:ResetGuild()
    )"));
    // Nil in place of a text must be an ordinary answer, not an argument error: no window, false,
    // or for LoadText still true.
    EXPECT_EQ("", Run(R"(
        assert(XUIManger:GetWindow(nil) == nil and XUIManger:InitByXml(nil) == false)
        assert(XUIManger:LoadImage(nil) == false and XUIManger:LoadText(nil) == true)
        XUIManger:ShowWindow(nil, true) XUIManger:CreateGuild(1, nil, w, nil, nil) XUIManger:ResetGuild()
        w:SetSprByPath(nil) w:SetSprByFrameName(nil) w:SetScale9ByPath(nil, 1, 1, 1, 1) w:setText(nil)
        w:setTextByGB2132(nil) w:setTextByUnicode(nil)
    )"));
    const char* const kStatics[] = {"InitByXml",       "LoadText",          "LoadImage",   "GetWindow",
                                    "ShowWindow",      "SetLayerEvent",     "HideWindowByLayer", "CreateGuild",
                                    "SetGuildOffset",  "ResetGuild",        "SetWaiting",  "GetWaiting",
                                    "SetLayerTop"};
    // Seven arguments are too many for each static listed. Looking for the function's own name in
    // the error also catches a binding registered under another one's name.
    for (const std::string szFunc : kStatics) {
        const std::string szText = Error("XUIManger:" + szFunc + "(1, 2, 3, 4, 5, 6, 7)");
        EXPECT_EQ(0u, szText.find("error in function '" + szFunc + "'.")) << szText;
    }
}

}  // namespace

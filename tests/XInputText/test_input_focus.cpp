// Focus by touch (on the manager's early ask too, in a panel), the field
// given back while focused, the draw (placeholder alpha, blinking caret), the
// layout attributes and the Lua class.
#include <gtest/gtest.h>

#include <string>

#include <tinyxml2.h>

#include "InputStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

class InputFocus : public InputStage {};

// Focus is recorded in three places that have to agree: the field's own flag, the manager's
// m_pIMEControl and the input method's attached delegate. Keyboard() empties its record on each
// call, so every check sees only the opens and closes since the one before.
TEST_F(InputFocus, ATapInsideTakesTheKeyboardAndATapElsewhereGivesItUp) {
    // The corner is (60, 38), the last point that still counts as inside; the tap at x = 61 below
    // is the first one out.
    EXPECT_TRUE(Began(kX + kW, kY + kH));  // the edges are inside
    EXPECT_TRUE(m_pField->IsFocused());
    EXPECT_EQ(XUIManger::m_pIMEControl, m_pField);
    EXPECT_EQ(eng::IMEDispatcher::instance().attached(), m_pField);
    EXPECT_EQ(Keyboard(), Strings{"openKeyboard()"});
    EXPECT_FALSE(Began(kX + kW + 1, kY));
    EXPECT_FALSE(m_pField->IsFocused());
    EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);
    EXPECT_EQ(eng::IMEDispatcher::instance().attached(), nullptr);
    EXPECT_EQ(Keyboard(), Strings{"closeKeyboard()"});
    // Hidden, it takes nothing; a clearing of the capture ends the focus only.
    m_pField->ShowWindow(false);
    EXPECT_FALSE(TapField());
    m_pField->ShowWindow(true);
    ASSERT_TRUE(TapField());
    // This drops the open caused by the tap, so the empty record below speaks for ClearTouch
    // alone.
    Keyboard();
    m_pField->ClearTouch();
    EXPECT_FALSE(m_pField->IsFocused());
    EXPECT_EQ(eng::IMEDispatcher::instance().attached(), m_pField);
    EXPECT_TRUE(Keyboard().empty());
}

TEST_F(InputFocus, AFocusedFieldInAPanelKeepsItsTapsAndLeavesTheOthers) {
    // This window fills the screen on the layer beneath the panel, so it counts any tap that the
    // field lets through.
    ProbeWindow* below = Probe(0, 0, kScreenW, kScreenH, nullptr, 0);
    XBaseWindow* panel = Plain(6, 14, 58, 34, nullptr, 1);
    XInputText* field = Field(panel, 2, 2);  // its own [2, 58] x [2, 32]; on the screen [8, 64] x [16, 46]
    // The tap has to be judged in screen coordinates. Of the two later taps, (60, 40) is inside
    // [8, 64] x [16, 46] but outside [2, 58] x [2, 32], and (4, 4) is the reverse, so a mix-up of
    // the two ranges fails one or the other.
    ASSERT_TRUE(Began(30, 30));
    EXPECT_EQ(XUIManger::m_pIMEControl, field);
    EXPECT_EQ(Keyboard(), Strings{"openKeyboard()"});
    // Inside on the screen, outside the field's own numbers: still its tap,
    // and the keyboard is not closed in between.
    EXPECT_TRUE(Began(60, 40));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(Keyboard(), Strings{"openKeyboard()"});
    // Outside on the screen, inside the field's own numbers: not its tap.
    EXPECT_TRUE(Began(4, 4));
    // A count of exactly 1 also shows that neither of the two taps on the field reached the window
    // below.
    EXPECT_EQ(below->m_nBegan, 1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);
    EXPECT_EQ(Keyboard(), Strings{"closeKeyboard()"});
}

TEST_F(InputFocus, AFieldGivenBackWhileFocusedGivesTheKeyboardUp) {
    ASSERT_TRUE(TapField());
    Keyboard();
    Type("ab");
    // Cleanup must detach the field from the input method; otherwise later typing would be written
    // into an object that is back in the pool.
    m_pField->Cleanup();
    EXPECT_EQ(eng::IMEDispatcher::instance().attached(), nullptr);
    EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);
    EXPECT_EQ(Keyboard(), Strings{"closeKeyboard()"});
    Type("c");  // reaches no free field
    // A field taken from the pool must start blank, with no trace of the typed "ab", the focus or
    // a drawn string.
    XInputText* again = static_cast<XInputText*>(XInputText::Create());
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetText(), "");
    EXPECT_FALSE(again->IsFocused());
    EXPECT_EQ(again->m_pRenderString, nullptr);
    // This field was never placed on a layer, so the test has to give it back itself.
    again->Cleanup();
}

TEST_F(InputFocus, ThePlaceholderIsDimmedWhileTheKeyboardIsOpen) {
    m_pField->SetStr("MM");
    // A black caret adds no red, so the brightest red in the field comes from the letters alone.
    m_pField->m_byCaretR = m_pField->m_byCaretG = m_pField->m_byCaretB = 0;
    // The frame is drawn first because the pixels are read from the last one drawn.
    const auto brightest = [this] {
        Frame();
        return MaxRed(int(kX), int(kY), int(kX + kW), int(kY + kH));
    };
    EXPECT_GE(brightest(), 250);
    ASSERT_TRUE(TapField());
    // The open keyboard draws the placeholder at about a quarter of full white, 255 / 4 being near
    // 64. Typed text replaces it at full strength.
    EXPECT_NEAR(brightest(), 64, 6);
    Type("M");
    EXPECT_GE(brightest(), 250);
}

TEST_F(InputFocus, TheCaretShowsFifteenDrawsOfEveryThirty) {
    ASSERT_TRUE(TapField());
    m_pField->m_byCaretG = m_pField->m_byCaretB = 0;
    // The caret is moved to a known place: the field starts at x = 4, so it is drawn at about 14,
    // inside the sampled columns 12 to 16. The field has no text that could light them.
    m_pField->m_wCaretX = 10;
    int lit = 0;
    // Thirty draws cover one whole blink, so 15 of them are lit wherever in the cycle the count
    // starts. A lit caret gives a red near 128, half of 255.
    for (int i = 0; i < 30; ++i) {
        Frame();
        const int red = MaxRed(int(kX) + 8, int(kY) + 10, int(kX) + 13, int(kY) + 20);
        if (red > 100) ++lit;
        EXPECT_TRUE(red < 10 || (red > 100 && red < 160)) << red;  // at half alpha
    }
    EXPECT_EQ(lit, 15);
}

TEST_F(InputFocus, TheLayoutNeedsAColourAndAPlaceholder) {
    // The colour is a decimal number with red, green and blue in its low three bytes: 4294902015
    // is 0xFFFF00FF, so red and blue are 255 and green is 0. Only the exact word "true" turns the
    // password mode on. Without a readable colour the caret stays white; in the last row the
    // colour is already applied when the missing text ends the reading, so the caret is blue but
    // the password mode stays off.
    const struct {
        const char* attributes;
        bool read;
        const char* placeholder;
        bool password;
        uint8_t r, g, b;
    } cases[] = {
        {"color=\"4294902015\" text=\"hi\" password=\"true\" max=\"3\"", true, "hi", true, 255, 0, 255},
        {"color=\"255\" text=\"\" password=\"TRUE\"", true, "", false, 0, 0, 255},
        {"color=\"65280\" text=\"x\" password=\"1\"", true, "x", false, 0, 255, 0},
        {"text=\"hi\" password=\"true\"", false, "", false, 255, 255, 255},
        {"color=\"red\" text=\"hi\"", false, "", false, 255, 255, 255},
        {"color=\"255\" password=\"true\"", false, "", false, 0, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse((std::string("<XInputText x=\"0\" y=\"0\" w=\"40\" h=\"30\" ") + c.attributes + "/>").c_str()),
                  tinyxml2::XML_SUCCESS);
        auto* field = static_cast<XInputText*>(XInputText::Create());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->InitByXml(doc.RootElement()), c.read);
        EXPECT_STREQ(field->m_szPlaceholder, c.placeholder);
        // An empty placeholder leaves no drawn string, even in the second row, where the reading
        // succeeds.
        EXPECT_EQ(field->m_pRenderString != nullptr, c.placeholder[0] != '\0');
        EXPECT_EQ(field->m_bPassword, c.password);
        EXPECT_EQ(field->m_byCaretR, c.r);
        EXPECT_EQ(field->m_byCaretG, c.g);
        EXPECT_EQ(field->m_byCaretB, c.b);
        field->Cleanup();
    }
}

TEST_F(InputFocus, TheLuaClassCastsDownOnlyAndRefusesWrongArguments) {
    // The script makes a plain window and a field, so the cast can be tried on an object that is
    // not an input and on one that is. Neither is on a layer, so the last line gives both back.
    run("plain = XBaseWindow:Create() made = XInputText:Create()");
    EXPECT_EQ(eval("field:GetControlName()"), "XInputText");
    EXPECT_EQ(eval("XInputText:ToInputText(plain)"), "nil");
    EXPECT_EQ(eval("XInputText:ToInputText(made) ~= nil"), "true");
    EXPECT_EQ(eval("XInputText.ToBaseWindow"), "nil");
    run("field:SetStr('hi') field:SetText('ab')");
    EXPECT_EQ(eval("field:GetText()"), "ab");
    // Clear empties only the typed text; the placeholder "hi" is still there at the end.
    run("field:Clear()");
    EXPECT_EQ(eval("field:GetText()"), "");
    // SetText and setText are both bound, and each error carries the name that was called. A self
    // of the wrong class counts as a wrong argument, while nil gets the message about self.
    const LuaRefusal refusals[] = {
        {"field:SetStr()", "error in function 'SetStr'."},
        {"field:SetStr({})", "error in function 'SetStr'."},
        {"field:SetText(true)", "error in function 'SetText'."},
        {"field:setText('a', 'b')", "error in function 'setText'."},
        {"field:Clear(1)", "error in function 'Clear'."},
        {"field:GetText(1)", "error in function 'GetText'."},
        {"XInputText.GetText(plain)", "error in function 'GetText'."},
        {"field.Clear(nil)", "invalid 'self' in function 'Clear'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // The refused SetStr calls must not have touched the placeholder set before them.
    EXPECT_STREQ(m_pField->m_szPlaceholder, "hi");
    run("plain:Cleanup() made:Cleanup()");
}

}  // namespace
}  // namespace xtest

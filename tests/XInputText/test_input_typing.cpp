// Typing into a focused field through the input method: appending, the back
// key by whole UTF-8 characters, the refusals of what does not fit, Enter,
// stars, the caret and the text's end in view, and the texts set by scripts.
#include <gtest/gtest.h>

#include <string>

#include "InputStage.h"

namespace xtest {
namespace {

class InputTyping : public InputStage {
protected:
    InputTyping() {
        m_pField->SetStr("name");
        EXPECT_TRUE(TapField());
        Keyboard();
    }
    std::string Text() { return eval("field:GetText()"); }
};

const std::string kZhong = "\xe4\xb8\xad";  // one character, three bytes

TEST_F(InputTyping, TypedTextAppendsAndTheBackKeyRemovesWholeCharacters) {
    Type("a");
    Type("b");
    Type("c");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(m_pField->m_wCaretX, TextWidth(*m_pField));
    EXPECT_GT(m_pField->m_wCaretX, 0);
    const int16_t caretAfterC = m_pField->m_wCaretX;
    Back();
    EXPECT_EQ(Text(), "ab");
    EXPECT_LT(m_pField->m_wCaretX, caretAfterC);
    Type(kZhong);
    EXPECT_EQ(m_pField->m_wInputLen, 5);
    Back();
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(m_pField->m_wInputLen, 2);
    run("field:SetText('xyz')");
    Back();
    EXPECT_EQ(Text(), "xy");
    // The last character gone: the placeholder again, the caret at the start.
    Back();
    Back();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(m_pField->m_wCaretX, 0);
    ASSERT_NE(m_pField->m_pRenderString, nullptr);
    EXPECT_EQ(m_pField->m_pRenderString->m_wLength, 4);  // "name"
    Back();
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(Keyboard().empty());
}

TEST_F(InputTyping, WhatWouldNotFitIsRefusedWholeAndTheTextEndsAtANul) {
    const struct {
        std::string bytes;
        int len;           // what the input method reports
        const char* kept;  // the input after it, on an empty field
    } cases[] = {
        {std::string(255, 'x'), 255, nullptr},
        {std::string(256, 'x'), 256, ""},
        {std::string(300, 'x'), 300, ""},
        {std::string("ab\0cd", 5), 5, "ab"},
        {std::string("\0ab", 3), 3, ""},
        {"abc", -1, ""},
        {"abc", 0, ""},
        {"abcdef", 2, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len);
        m_pField->Clear();
        m_pField->insertText(c.bytes.data(), c.len);
        const std::string expected = c.kept ? c.kept : c.bytes;
        EXPECT_EQ(m_pField->GetText(), expected);
        EXPECT_EQ(m_pField->m_wInputLen, expected.size());
    }
    m_pField->Clear();
    Type(std::string(255, 'x'));
    m_pField->insertText(nullptr, 3);
    EXPECT_EQ(m_pField->m_wInputLen, 255);
    // Full: one more byte is refused, and so is a part of a longer insertion.
    Type("y");
    EXPECT_EQ(m_pField->m_wInputLen, 255);
    m_pField->Clear();
    Type(std::string(250, 'x'));
    Type("abcdef");
    EXPECT_EQ(m_pField->m_wInputLen, 250);
    Type("abcde");
    EXPECT_EQ(m_pField->m_wInputLen, 255);
}

TEST_F(InputTyping, EnterAddsNothingClosesTheKeyboardAndEndsTheFocus) {
    for (const char* enter : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(int(enter[0]));
        ASSERT_TRUE(TapField());
        EXPECT_EQ(Keyboard(), Strings{"openKeyboard()"});
        run("field:Clear()");
        Type(std::string("ab") + enter + "cd");
        EXPECT_EQ(Text(), "abcd");
        EXPECT_FALSE(m_pField->IsFocused());
        EXPECT_EQ(XUIManger::m_pIMEControl, nullptr);
        EXPECT_EQ(eng::IMEDispatcher::instance().attached(), nullptr);
        EXPECT_EQ(Keyboard(), Strings{"closeKeyboard()"});
        Type("e");  // nobody has the input method
        EXPECT_EQ(Text(), "abcd");
    }
    EXPECT_TRUE(m_log.contains("called didAttachWithIME_3"));
    EXPECT_TRUE(m_log.contains("called didDetachWIthIME_4"));
}

TEST_F(InputTyping, PasswordModeShowsAStarPerByte) {
    m_pField->m_bPassword = true;
    Type(kZhong);
    EXPECT_EQ(Text(), kZhong);
    ASSERT_NE(m_pField->m_pRenderString, nullptr);
    EXPECT_EQ(m_pField->m_pRenderString->m_wLength, 3);
    m_pField->m_bPassword = false;
    run("field:SetText('" + kZhong + "')");
    EXPECT_EQ(m_pField->m_pRenderString->m_wLength, 1);
}

TEST_F(InputTyping, AWideTextEndsAtTheRightEdgeWithTheCaretThere) {
    Type("WWWWWWWWWW");
    const uint16_t width = TextWidth(*m_pField);
    ASSERT_GT(width, kW);
    EXPECT_EQ(m_pField->m_wCaretX, int16_t(kW));
    EXPECT_EQ(m_pField->m_wTextOffX, int16_t(kW - width));
    uint16_t w = 0, h = 0;
    m_pField->m_pRenderString->GetSize(w, h);
    EXPECT_EQ(m_pField->m_wTextOffY, int16_t((kH - h) / 2));
    // Drawn clipped to the field: white up to its right edge, nothing beyond.
    m_pField->m_byCaretR = m_pField->m_byCaretG = m_pField->m_byCaretB = 0;
    Frame();
    EXPECT_GT(MaxRed(int(kX + kW) - 6, int(kY), int(kX + kW), int(kY + kH)), 200);
    EXPECT_EQ(MaxRed(int(kX + kW) + 1, 0, kScreenW, kScreenH), 0);
    EXPECT_EQ(MaxRed(0, 0, int(kX) - 1, kScreenH), 0);
}

TEST_F(InputTyping, ScriptTextsReplaceTheInputAndLongOnesAreCutWhole) {
    run("field:SetText('')");
    EXPECT_TRUE(m_log.contains("XInputText::SetText is error!!!"));
    EXPECT_EQ(m_pField->m_pRenderString, nullptr);  // not even the placeholder
    EXPECT_EQ(Text(), "");
    run("field:Clear()");
    ASSERT_NE(m_pField->m_pRenderString, nullptr);
    EXPECT_EQ(m_pField->m_pRenderString->m_wLength, 4);
    // 86 three-byte characters: 258 bytes, cut to 85 whole ones.
    std::string text;
    for (int i = 0; i < 86; ++i) text += kZhong;
    m_log.clear();
    run("field:setText('" + text + "')");
    EXPECT_EQ(m_pField->m_wInputLen, 255);
    EXPECT_EQ(m_pField->GetText(), text.substr(0, 255));
    EXPECT_TRUE(m_log.contains("cut"));
    run("field:SetStr('" + text + "')");
    EXPECT_EQ(std::string(m_pField->m_szPlaceholder), text.substr(0, 255));
    EXPECT_EQ(m_pField->m_pRenderString->m_wLength, 85);  // drawn at once over the input
    run("field:SetStr('')");
    EXPECT_EQ(m_pField->m_pRenderString->m_wLength, 85);
}

}  // namespace
}  // namespace xtest

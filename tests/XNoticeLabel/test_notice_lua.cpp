// The notice label's Lua functions: what each one sets, the default font
// size, and the argument errors.
#include <gtest/gtest.h>

#include "XUI/Control/XLabel.h"
#include "XUI/Control/XNoticeLabel.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Sets a notice up through Lua chunks and then reads the C++ object's fields, so a test covers the
// binding and its number conversions together. The constructor stores the notice as the Lua global
// n and keeps a pointer to the same object, which the destructor cleans up. gtest's ASSERT macros
// cannot stand in a constructor, so a test that reads the pointer first has to check it itself.
class NoticeLua : public UILuaStage {
protected:
    NoticeLua() {
        EXPECT_EQ("", Run("n = XNoticeLabel:ToLabel(XNoticeLabel:Create())"));
        m_pNotice = static_cast<XNoticeLabel*>(Window("n"));
    }
    ~NoticeLua() override {
        if (m_pNotice) m_pNotice->Cleanup();
    }
    XNoticeLabel* m_pNotice = nullptr;
};

TEST_F(NoticeLua, TheSettersStoreWhatTheyAreGiven) {
    ASSERT_NE(m_pNotice, nullptr);
    // The type is kept in a byte, so 258 leaves 258 - 256 = 2. Among the colours 300 wraps to 44
    // and 7.9 loses its fraction, but -1 ends as 0, not as 255.
    ASSERT_EQ("", Run("n:setNoticeLabelType(258) n:setNoticeTime(8000.5) n:setFadeOutTime(500) "
                      "n:setTextColor(300, 7.9, -1) n:setFontSize(31)"));
    EXPECT_EQ(m_pNotice->m_byNoticeType, 2);
    EXPECT_EQ(m_pNotice->m_fNoticeTime, 8000.5f);
    EXPECT_EQ(m_pNotice->m_fFadeTime, 500.0f);
    ASSERT_NE(m_pNotice->m_pLabel, nullptr);
    EXPECT_EQ(m_pNotice->m_pLabel->m_fR, 44.0f);
    EXPECT_EQ(m_pNotice->m_pLabel->m_fG, 7.0f);
    EXPECT_EQ(m_pNotice->m_pLabel->m_fB, 0.0f);
    EXPECT_EQ(m_pNotice->m_pLabel->m_byFontSize, 31);
    // The size is 31 at this point, so the 20 read next must come from the call without an
    // argument.
    ASSERT_EQ("", Run("n:setFontSize()"));
    EXPECT_EQ(m_pNotice->m_pLabel->m_byFontSize, 20);
}

TEST_F(NoticeLua, TextsStartTheFadeInAndEmptyOnesAreIgnored) {
    ASSERT_NE(m_pNotice, nullptr);
    ASSERT_EQ("", Run("n:setNoticeText('') n:setNoticeTextByUnicode('')"));
    EXPECT_EQ(m_pNotice->m_byNoticeState, XNoticeLabel::STATE_DONE);
    ASSERT_EQ("", Run("n:setNoticeText('hi')"));
    EXPECT_EQ(m_pNotice->m_byNoticeState, XNoticeLabel::STATE_FADE_IN);
}

TEST_F(NoticeLua, WrongArgumentsRaiseTheKitsErrors) {
    const LuaRefusal refusals[] = {
        {"n:setNoticeLabelType()", "error in function 'setNoticeLabelType'."},
        {"n:setNoticeTime('long')", "error in function 'setNoticeTime'."},
        {"n:setFadeOutTime({})", "error in function 'setFadeOutTime'."},
        {"n:setNoticeBG('bg', 1)", "error in function 'setNoticeBG'."},
        {"n:setNoticeText()", "error in function 'setNoticeText'."},
        {"n:setNoticeTextByUnicode({})", "error in function 'setNoticeTextByUnicode'."},
        {"n:setTextColor(1, 2)", "error in function 'setTextColor'."},
        {"n:setFontSize('big')", "error in function 'setFontSize'."},
        {"XNoticeLabel.setNoticeText(plain, 'x')", "error in function 'setNoticeText'."},
    };
    // The last refusal passes this window as self: it is a real object, but of the wrong class for
    // the function.
    ASSERT_EQ("", Run("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // A refused text must not have started the fade-in.
    EXPECT_EQ(m_pNotice->m_byNoticeState, XNoticeLabel::STATE_DONE);
    ASSERT_EQ("", Run("plain:Cleanup()"));
}

}  // namespace
}  // namespace xtest

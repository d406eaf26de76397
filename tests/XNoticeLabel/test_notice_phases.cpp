// The notice's phases on the director's time, advanced by draws: fade-in,
// showing (standing, scrolling or parked), fade-out, 181, then nothing drawn.
#include <gtest/gtest.h>

#include <tolua++.h>

#include "XNoticeLabel/NoticeStage.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/XBaseWindowLua.h"
#include "support/RenderText.h"

namespace xtest {
namespace {

using NoticePhases = NoticeStage;

// Follows a notice's state from one draw to the next: a text starts the fade-in, and the state
// then changes only inside a frame, once the phase's time has run out. The tests set the times
// first and the text after them, then step frames and compare state, label position, pixels and
// the count of 181. Thirty frames fill a fade of 500 ms, so a frame lasts about 17 ms, and the
// frame counts below rest on that.
TEST_F(NoticePhases, WithTheOneMillisecondDefaultsATextRunsThroughEveryPhaseTo181InAFewFrames) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_DONE);
    EXPECT_EQ(notice->m_fNoticeTime, 1.0f);
    EXPECT_EQ(notice->m_fFadeTime, 1.0f);
    notice->setNoticeText("notice");
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_FADE_IN);
    EXPECT_EQ(notice->m_byClip, 1);
    const uint8_t expected[] = {XNoticeLabel::STATE_SHOW, XNoticeLabel::STATE_FADE_OUT, XNoticeLabel::STATE_DONE};
    // Each frame is longer than 1 ms, yet it moves the notice on by one phase, not through
    // several. The count is read before each frame, so 181 cannot have come before the last one.
    for (uint8_t state : expected) {
        EXPECT_EQ(Hits("n"), 0);
        Frame();
        EXPECT_EQ(notice->m_byNoticeState, state);
    }
    EXPECT_EQ(Hits("n"), 1);
    // A finished notice goes on being framed but must not report 181 again.
    Frames(3);
    EXPECT_EQ(Hits("n"), 1);
}

TEST_F(NoticePhases, AFadeTimeOfZeroSkipsEachFadeAtItsFirstDraw) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    notice->setFadeOutTime(0);
    notice->setNoticeTime(60);
    notice->setNoticeText("notice");
    Frame();
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_SHOW);
    // Three frames are about 50 ms, short of the 60 set; the fourth, at about 67, ends the
    // showing.
    Frames(3);
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_SHOW);
    Frame();
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_FADE_OUT);
    Frame();
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_DONE);
    EXPECT_EQ(Hits("n"), 1);
}

TEST_F(NoticePhases, AScrollingTextFadesInBeyondTheRightEdgeCrossesInEightSecondsAndFadesOutInHalfOne) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    notice->setNoticeBG(m_szFrame.c_str(), kW, kH);
    notice->setNoticeLabelType(XNoticeLabel::TYPE_SCROLL);
    notice->setNoticeTime(8000);
    notice->setFadeOutTime(500);
    notice->setNoticeText("WWWW");
    XLabel* label = notice->m_pLabel;
    ASSERT_NE(label, nullptr);
    const float wl = label->m_fW;
    EXPECT_GT(wl, 0.0f);
    EXPECT_GT(label->m_fH, 0.0f);
    // The text starts just outside the right edge and waits there for the whole fade-in, centred
    // in height only.
    EXPECT_EQ(label->m_fX, kW);
    EXPECT_EQ(label->m_fY, (kH - label->m_fH) / 2);
    Frames(29);
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_FADE_IN);
    EXPECT_EQ(label->m_fX, kW);
    Frame();
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_SHOW);
    // Read back: the background fills the notice and nothing of it lies outside.
    EXPECT_TRUE(Red(13, 15));
    // The notice covers x 12 to 52 and y 14 to 34, so this point and the one before lie just
    // inside two opposite corners, and the next two just outside.
    EXPECT_TRUE(Red(51, 33));
    EXPECT_FALSE(Red(11, 15));
    EXPECT_FALSE(Red(13, 35));
    const float start = notice->m_fPhaseStart;
    // One more than the starting position, so the first comparison in the loop holds even if the
    // text has not moved yet.
    float last = kW + 1;
    while (notice->m_byNoticeState == XNoticeLabel::STATE_SHOW) {
        Frame();
        // The frame that ends the phase is left out, as the formula below describes the showing
        // alone.
        if (notice->m_byNoticeState != XNoticeLabel::STATE_SHOW) break;
        const float elapsed = notice->m_fPhaseStart == start ? XDirector::RunningMs() - start : 0;
        EXPECT_LT(label->m_fX, last);
        // The path is the notice's width, the text's and 20 more. For a text 60 wide that is 120:
        // after 4000 ms x is 40 - 60 = -20, and after 8000 ms it is -80, the text's width and 20
        // past the left edge.
        EXPECT_NEAR(label->m_fX, kW - elapsed * (kW + wl + 20) / 8000, 0.01f);
        last = label->m_fX;
    }
    // A phase can end only at a draw, so it may run over by up to one frame.
    EXPECT_NEAR(XDirector::RunningMs() - start, 8000, 17);
    EXPECT_LT(last, -wl - 19);
    // The end of the scrolling is not yet the end of the notice; 181 waits for the fade-out.
    EXPECT_EQ(Hits("n"), 0);
    Frames(29);
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_FADE_OUT);
    Frames(2);
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_DONE);
    EXPECT_EQ(Hits("n"), 1);
    EXPECT_FALSE(Red(14, 24));
}

TEST_F(NoticePhases, AStandingTextStaysCentredAndAParkedOneStaysBeyondTheRightEdge) {
    struct Case {
        uint8_t type;
        bool centred;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        XNoticeLabel* notice = Notice();
        ASSERT_NE(notice, nullptr);
        notice->setNoticeLabelType(c.type);
        notice->setNoticeTime(1000);
        notice->setNoticeText("ab");
        XLabel* label = notice->m_pLabel;
        ASSERT_NE(label, nullptr);
        // A text 16 wide would stand at (40 - 16) / 2 = 12, a parked one at 40. The check runs
        // from the first frame, so neither may shift when the fade-in gives way to the showing.
        const float x = c.centred ? (kW - label->m_fW) / 2 : kW;
        // Forty frames are about 670 ms, which keeps the notice within its 1000 ms of showing.
        for (int i = 0; i < 40; ++i) {
            Frame();
            EXPECT_EQ(label->m_fX, x) << int(c.type) << " frame " << i;
        }
        EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_SHOW) << int(c.type);
        ClearLayers();
    }
}

TEST_F(NoticePhases, ANewTextWhileShowingStartsAgainFromTheFadeIn) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    notice->setNoticeTime(1000);
    notice->setNoticeText("one");
    Frames(5);
    ASSERT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_SHOW);
    notice->setNoticeText("two");
    EXPECT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_FADE_IN);
    // The new fade is timed from this moment, not from the first text's start.
    EXPECT_EQ(notice->m_fPhaseStart, XDirector::RunningMs());
    EXPECT_EQ(RenderText(notice->m_pLabel->m_pRenderString), "two");
}

// Texts from scripts reach the label; a UTF-16 text ends within its Lua
// string, whatever its length.
TEST_F(NoticePhases, ScriptTextsReachTheLabel) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    tolua_XBaseWindow_open(L);
    XControlLua::Open(L);
    // This notice was made in C++, so it is handed to Lua under the class name that its functions
    // expect of self.
    tolua_pushusertype(L, notice, "XNoticeLabel");
    lua_setglobal(L, "n");
    run("n:setNoticeText('hi')");
    EXPECT_EQ(RenderText(notice->m_pLabel->m_pRenderString), "hi");
    // "ok" and a lone odd byte, padded to a unit.
    run("n:setNoticeTextByUnicode('o\\0k\\0\\65')");
    // The five bytes make the units 0x006F and 0x006B, and the last byte 0x41 becomes 0x0041, the
    // letter A.
    EXPECT_EQ(RenderText(notice->m_pLabel->m_pRenderString), "okA");
    // 6000 bytes, or 3000 units. The label may show fewer, so the check is that nothing but the
    // letter a appears, as bytes from beyond the string would.
    run("n:setNoticeTextByUnicode(string.rep('a\\0', 3000))");
    const std::string text = RenderText(notice->m_pLabel->m_pRenderString);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of('a'), std::string::npos);
}

TEST_F(NoticePhases, ADoneNoticeDrawsNothingBackgroundIncludedUntilItsNextText) {
    XNoticeLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    notice->setNoticeBG(m_szFrame.c_str(), kW, kH);
    // No text has been set yet, so even a notice with a background starts out undrawn.
    Frame();
    EXPECT_FALSE(Red(14, 24));
    notice->setFadeOutTime(0);
    notice->setNoticeTime(100);
    notice->setNoticeText("ab");
    Frames(2);
    EXPECT_TRUE(Red(14, 24));
    Frames(10);
    ASSERT_EQ(notice->m_byNoticeState, XNoticeLabel::STATE_DONE);
    // One more frame, so that the pixels come from a draw that began with the notice already done.
    Frame();
    EXPECT_FALSE(Red(14, 24));
}

}  // namespace
}  // namespace xtest

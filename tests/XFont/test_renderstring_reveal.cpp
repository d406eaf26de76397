// Drawing render strings: placement, the typewriter reveal through the
// scissor stack, and recolouring, all read back from the frame.
#include <gtest/gtest.h>

#include <string>

#include "XFont/RenderStringStage.h"

namespace xtest {
namespace {

// Draws strings in real frames and counts lit or coloured pixels in rectangles of the result. A
// test points m_pDraw at a string and calls Frame; a reveal's progress lives in the string's own
// counters and advances with the draws, so the number of Frame calls before a check is part of the
// test. Rows count upward from the bottom, as the text's y does.
class RenderStringReveal : public RenderStringStage {
protected:
    // Lit pixels over the columns [x0, x1) of the drawn text's lines.
    int LitColumns(float x0, float x1) const { return Lit(int(m_fX + x0), 0, int(m_fX + x1), kSide); }

    // Puts the counters back to the start, so the next Frame is the reveal's first draw. Anything
    // a test changes in them, such as SHOW_ALL, has to be set after this call.
    void StartReveal(XRenderString& string, uint32_t framesPerChar) {
        string.m_wShowCount = 1;
        string.m_dwDrawCount = 0;
        string.m_dwFramesPerChar = framesPerChar;
        m_pDraw = &string;
    }
};

TEST_F(RenderStringReveal, DrawsWithItsLowerLeftCornerAtThePoint) {
    XRenderString* string = Build(u"A\nB", 48);
    ASSERT_NE(string, nullptr);
    m_pDraw = string;
    Frame();
    // Width and height are already scaled, so they can be used as pixels although the string is
    // built at twice the base size. The checks below leave a pixel of margin around the box.
    const int w = Width(*string), h = Height(*string);
    EXPECT_GT(Lit(int(m_fX), int(m_fY), int(m_fX) + w, int(m_fY) + h), 0);
    EXPECT_EQ(Lit(0, 0, kSide, int(m_fY) - 1), 0) << "nothing below y";
    EXPECT_EQ(Lit(0, int(m_fY) + h + 1, kSide, kSide), 0) << "nothing above the height";
    EXPECT_EQ(Lit(int(m_fX) + w + 1, 0, kSide, kSide), 0) << "nothing right of the width";
}

TEST_F(RenderStringReveal, TwoFramesPerCharacterShowNothingThenOneThenTwo) {
    const XFontData& a = Glyph(u'W');
    const XFontData& b = Glyph(u'M');
    XRenderString* string = Build(u"WMW");
    ASSERT_NE(string, nullptr);
    StartReveal(*string, 2);
    // Characters shown are draws / 2 rounded down: 0, 1, 1, 2 over four draws. The pairs say
    // whether the first and the second glyph's columns are lit.
    const int shown[][2] = {{0, 0}, {1, 0}, {1, 0}, {1, 1}};
    for (const auto& expected : shown) {
        Frame();
        EXPECT_EQ(LitColumns(0, a.m_byW) > 0, expected[0] != 0) << "draw " << string->m_dwDrawCount;
        EXPECT_EQ(LitColumns(a.m_byW, a.m_byW + b.m_byW) > 0, expected[1] != 0) << "draw " << string->m_dwDrawCount;
    }
    EXPECT_EQ(string->m_wShowCount, 2);
    EXPECT_EQ(m_dwDepthAfter, 0u) << "the reveal's clips are gone";
}

TEST_F(RenderStringReveal, ZeroFramesPerCharacterRevealsAsOne) {
    const XFontData& a = Glyph(u'W');
    XRenderString* string = Build(u"WM");
    ASSERT_NE(string, nullptr);
    // Zero frames per character must act as one, so the first draw already shows the W.
    StartReveal(*string, 0);
    Frame();
    EXPECT_EQ(string->m_wShowCount, 1);
    EXPECT_GT(LitColumns(0, a.m_byW), 0);
    EXPECT_EQ(LitColumns(a.m_byW, kSide), 0);
    Frame();
    Frame();
    EXPECT_GT(LitColumns(a.m_byW, kSide), 0);
}

TEST_F(RenderStringReveal, CompletedLinesStayWhileTheNextOneIsRevealed) {
    const XFontData& w = Glyph(u'W');
    XRenderString* string = Build(u"WW\nMM");
    ASSERT_NE(string, nullptr);
    // The draw point is the lower left corner of the last line, and m_fOffsetY is how far that
    // line lies below the first.
    const int split = int(m_fY + string->m_fOffsetY);  // the first line's bottom
    StartReveal(*string, 1);
    Frame();  // "W"
    EXPECT_GT(Lit(0, split, int(m_fX) + w.m_byW, kSide), 0);
    EXPECT_EQ(Lit(int(m_fX) + w.m_byW, split, kSide, kSide), 0);
    Frame();  // "WW"
    // The line feed is a character too and takes a draw of its own, so the M appears on the fourth
    // draw and not the third.
    Frame();  // "WW\n": the first line completed, the second empty
    EXPECT_GT(Lit(int(m_fX) + w.m_byW, split, kSide, kSide), 0);
    EXPECT_EQ(Lit(0, 0, kSide, split - 1), 0);
    Frame();  // "WW\nM"
    EXPECT_GT(Lit(0, split, kSide, kSide), 0);
    EXPECT_GT(Lit(int(m_fX), 0, int(m_fX) + Glyph(u'M').m_byW, split - 1), 0);
    EXPECT_EQ(Lit(int(m_fX) + Glyph(u'M').m_byW + 1, 0, kSide, split - 2), 0);
}

TEST_F(RenderStringReveal, ARevealInsideAnOuterClipKeepsIt) {
    XRenderString* string = Build(u"WWWW");
    XRenderString* after = Build(u"WWWW");
    ASSERT_TRUE(string && after);
    StartReveal(*string, 1);
    // Drawn whole after the reveal, so a clip that the reveal lost or left behind would show in
    // its pixels.
    m_pAfter = after;  // what the window draws next, shown whole
    m_bOuterClip = true;
    m_stOuter = {0, 0, 30, kSide};
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_TRUE(m_bClipAfter);
        EXPECT_EQ(m_stClipAfter, m_stOuter);
        // One clip deep means that the outer clip alone is left: the reveal removed what it pushed
        // and nothing more.
        EXPECT_EQ(m_dwDepthAfter, 1u);
        EXPECT_GT(Lit(0, int(m_fY) + 40, 30, kSide), 0) << "draw " << i;
        EXPECT_EQ(Lit(31, 0, kSide, kSide), 0) << "draw " << i;
    }
}

TEST_F(RenderStringReveal, SettingShowAllShowsEverythingAtOnce) {
    XRenderString* string = Build(u"WMW");
    ASSERT_NE(string, nullptr);
    StartReveal(*string, 50);
    // At 50 frames per character the first draw would show nothing, so lit pixels at the right end
    // can come from SHOW_ALL alone. The draw count stays at 0 because no reveal is running.
    string->m_wShowCount = XRenderString::SHOW_ALL;
    Frame();
    EXPECT_GT(LitColumns(Width(*string) - 4, Width(*string)), 0);
    EXPECT_EQ(string->m_dwDrawCount, 0u);
}

TEST_F(RenderStringReveal, SetColorSparesTheOutline) {
    const eng::Color3B red(255, 0, 0), green(0, 255, 0), white(255, 255, 255), blue(0, 0, 255);
    fonts().SetFormat(0, false, true);
    // Has to come before the build, which gives the outline copies their colour.
    fonts().SetMBColor(255, 0, 0);
    XRenderString* string = Build(u"H", 96, 0, blue);
    ASSERT_NE(string, nullptr);
    m_pDraw = string;
    Frame();
    EXPECT_GT(Showing(blue), 0);
    EXPECT_GT(Showing(red), 0);
    // White is the batch's own colour already: the force mark passes it on anyway.
    string->setColor(255, 255, 255);
    Frame();
    EXPECT_GT(Showing(white), 0);
    EXPECT_EQ(Showing(blue), 0);
    // The mark lasts for one draw: the frame after setColor passes the colour on and clears it.
    EXPECT_EQ(string->m_ppBatch[0]->m_byForceColor, 0);
    string->setColor(0, 255, 0);
    Frame();
    EXPECT_GT(Showing(green), 0);
    EXPECT_EQ(Showing(white), 0);
    EXPECT_GT(Showing(red), 0) << "the outline keeps its colour";
}

}  // namespace
}  // namespace xtest

// The scroll bar's drawing read back from the headless GL: its content
// clipped to the bar inside a clipped parent, nothing without content, and
// the edition-100 indicator from frames of a sheet.
#include <gtest/gtest.h>

#include <cmath>

#include "ScrollBarStage.h"
#include "XRender/XScale9Sprite.h"

namespace xtest {
namespace {

// Draws scroll bars into the headless GL and judges them by single pixels in plain colours: red
// and blue for pictures, red for the thumb, green for the track, black where nothing was drawn.
// Tests add their pictures and sheet before StartPacks, and load the sheet's frames after it. The
// global g_wChannelNum decides both whether InitBar makes the indicator and whether a frame draws
// it, so the indicator tests set it to 100 and later write 0 back for whatever runs next.
const eng::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// Allows a difference of 2 in each colour channel and ignores alpha. The byte channels are
// promoted to int before subtracting, so a negative difference does not wrap.
bool Near(const eng::Color4B& a, const eng::Color4B& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

using ScrollBarDraw = ScrollBarStage;

TEST_F(ScrollBarDraw, ContentIsClippedToTheBarInsideAClippedParent) {
    const std::string red = Solid("red.png", 4, 4, kRed);
    StartPacks();
    XBaseWindow* parent = Plain(10, 10, 30, 20);  // clips to (10, 10)-(40, 30)
    parent->m_byClip = 1;
    XScrollBar* bar = Bar(15, 5, 30, 30, XScrollBar::VERTICAL, parent);  // (25, 15)-(55, 45)
    XBaseWindow* content = Plain(0, 0, 300, 900, bar);
    content->SetSprByPathAutoScale(red.c_str());
    bar->LaytoTop();
    Frame();
    // The content's top edge meets the bar's: 30 - 900 = -870. It reaches far below and to the
    // right of the bar, so missing clipping would show as red.
    EXPECT_EQ(content->m_fY, -870.0f);
    struct Case {
        int x, y;
        eng::Color4B colour;
        const char* why;
    };
    // Only (25, 15)-(40, 30) lies in both boxes. The points right of and above the parent are
    // still inside the bar, so they test that the bar's clip is cut by the parent's instead of
    // replacing it.
    const Case cases[] = {
        {26, 16, kRed, "inside both, low left"},   {38, 28, kRed, "inside both, high right"},
        {23, 20, kBlack, "left of the bar"},        {42, 20, kBlack, "right of the parent"},
        {30, 13, kBlack, "below the bar"},          {30, 32, kBlack, "above the parent"},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Pixel(c.x, c.y), c.colour)) << c.why;
}

TEST_F(ScrollBarDraw, WithoutShownContentNothingOfTheBarIsDrawn) {
    const std::string blue = Solid("blue.png", 4, 4, kBlue);
    StartPacks();
    XScrollBar* bar = Bar(10, 10, 30, 30);
    // The bar gets a picture of its own, so a black pixel proves that the bar itself is skipped
    // too, not just its content. The last step turns it blue again by giving the content a height.
    bar->SetSprByPathAutoScale(blue.c_str());
    XBaseWindow* content = Plain(0, 0, 30, 90, bar);
    content->ShowWindow(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), kBlack));
    content->ShowWindow(true);
    content->SetSize(30, 0);  // of no height
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), kBlack));
    content->SetSize(30, 90);
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 20), kBlue));
}

TEST_F(ScrollBarDraw, TheIndicatorIsDrawnInEditionHundredOnly) {
    IndicatorSheet();
    const std::string blue = Solid("blue.png", 4, 4, kBlue);
    StartPacks();
    LoadSheet();
    struct Case {
        uint16_t edition;
        bool show;
        bool drawn;
    };
    const Case cases[] = {{100, true, true}, {100, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        // InitBar needs edition 100 to make the images; the case's own edition is set only before
        // the frame, so this loop tests the drawing condition apart from the making.
        g_wChannelNum = 100;  // the images are made either way
        XScrollBar* bar = Bar(0, 0, 40, 40);
        bar->InitBar();
        ASSERT_NE(bar->m_pBarV, nullptr);
        ASSERT_NE(bar->m_pBarBgV, nullptr);
        EXPECT_EQ(bar->m_pBarH, nullptr);
        EXPECT_EQ(bar->m_stBarVSize, eng::Size(11, 43));
        bar->m_byShowBar = c.show ? 1 : 0;
        XBaseWindow* content = Plain(0, 0, 40, 120, bar);
        content->SetSprByPathAutoScale(blue.c_str());
        g_wChannelNum = c.edition;
        Frame();
        // Column 34 lies in the 11 wide strip at the bar's right edge. The thumb's frame is 43
        // high, more than the bar's 40, so row 20 shows thumb and not track.
        EXPECT_EQ(Near(Pixel(34, 20), kRed), c.drawn) << c.edition << " " << c.show;
        EXPECT_TRUE(Near(Pixel(20, 20), kBlue)) << c.edition;
        // The next case puts its bar in the same place on the same layer, so this one has to go
        // first.
        ClearLayers();
    }
    g_wChannelNum = 0;
    XScrollBar* outside = Bar(0, 0, 40, 40);
    outside->InitBar();
    EXPECT_EQ(outside->m_pBarV, nullptr) << "InitBar makes nothing outside edition 100";
}

TEST_F(ScrollBarDraw, TheThumbShowsWhereTheContentLies) {
    IndicatorSheet();
    StartPacks();
    LoadSheet();
    g_wChannelNum = 100;
    // Images of a least height of 3: the thumb keeps its true length.
    XScrollBar* bar = Bar(0, 0, 48, 40);
    // InitBar is not called here, so the test supplies the sprites, their anchors and the sizes
    // itself. The inset leaves one fixed row at either end and stretches the middle one.
    bar->m_pBarV = XScale9Sprite::createWithSpriteFrameName("thumb", eng::Rect(0, 1, 11, 1));
    bar->m_pBarBgV = XScale9Sprite::createWithSpriteFrameName("track", eng::Rect(0, 1, 11, 1));
    ASSERT_NE(bar->m_pBarV, nullptr);
    ASSERT_NE(bar->m_pBarBgV, nullptr);
    bar->m_pBarV->setAnchorPoint(eng::Vec2(0, 0));
    bar->m_pBarBgV->setAnchorPoint(eng::Vec2(0, 0));
    bar->m_stBarVSize = bar->m_stBarBgVSize = eng::Size(11, 3);
    XBaseWindow* content = Plain(0, 0, 48, 160, bar);  // r = 1/4: a thumb of 10
    struct Case {
        float y;      // the content's
        int from, to;  // the thumb's rows
    };
    // The thumb starts at -y / 4: content at -60 gives 15, and 15 + 10 = 25. Content pulled up to
    // 20 puts it at -5, of which rows 0 to 5 remain visible.
    const Case cases[] = {{-120, 30, 40}, {0, 0, 10}, {-60, 15, 25}, {20, 0, 5}};
    for (const Case& c : cases) {
        content->m_fY = c.y;
        Frame();
        if (c.y == -120) {
            EXPECT_EQ(content->m_fY, -120.0f);
        }
        EXPECT_TRUE(Near(Pixel(42, c.from + 1), kRed)) << c.y;
        EXPECT_TRUE(Near(Pixel(42, c.to - 2), kRed)) << c.y;
        // A thumb at the bottom has no track row below it to sample, and one that reaches row 40
        // has none above.
        if (c.from > 1) {
            EXPECT_TRUE(Near(Pixel(42, c.from - 2), kGreen)) << c.y << ": the track below";
        }
        if (c.to < 39) {
            EXPECT_TRUE(Near(Pixel(42, c.to + 1), kGreen)) << c.y << ": the track above";
        }
    }
    g_wChannelNum = 0;
}

TEST_F(ScrollBarDraw, AHorizontalIndicatorOverContentOfNoWidthIsNotDrawn) {
    IndicatorSheet();
    StartPacks();
    LoadSheet();
    g_wChannelNum = 100;
    XScrollBar* bar = Bar(0, 0, 40, 40, XScrollBar::HORIZONTAL);
    bar->InitBar();
    ASSERT_NE(bar->m_pBarH, nullptr);
    Plain(0, 0, 0, 40, bar);
    bar->SetSize(-10, 40);  // a script's size below zero: 0 is then beyond it
    Frame();
    // Dividing by the content's width of 0 would make the thumb's position infinite or not a
    // number; a finite 0 shows that no such value reached the sprite.
    const eng::Vec2 at = bar->m_pBarH->getPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_EQ(at.x, 0.0f);
    g_wChannelNum = 0;
}

}  // namespace
}  // namespace xtest

// The window drawing read back from the headless GL: backgrounds at their
// place and size, nine-slice frames, clips inside clips, the opacity handed
// down, anchored scaling, the debug outline and effect animations at their
// anchors.
#include <gtest/gtest.h>

#include "WindowDrawStage.h"
#include "XRender/XSprite.h"
#include "support/LogCapture.h"

namespace {

using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;

using WindowDrawing = xtest::WindowDrawStage;

// The window is made 100 x 40 but takes the picture's 64 x 64. Its left bottom corner is at 10 +
// 20 = 30 and 5 + 10 = 15, so it ends at 94 and 79. The green block covers x 58 to 66 and the top
// eight rows, y 71 to 79, so (62, 75) is its middle; an upside-down picture would show red there.
TEST_F(WindowDrawing, APictureTakesItsSizeAndIsDrawnAtItsPlaceFromTheParentsOrigin) {
    // A red 64 x 64 picture with a green 8 x 8 block in the middle of its top edge.
    const std::string path =
        AddPng("marked.png", xtest::Picture("size 64 64\nblock 0 0 64 64 255 0 0\nblock 28 0 8 8 0 255 0\n"));
    StartPacks();
    XBaseWindow* parent = Make(10, 5, 110, 110);
    XBaseWindow* window = Make(20, 10, 100, 40, parent);
    window->SetSprByPath(path.c_str());
    float w = 0, h = 0;
    window->GetSize(w, h);
    EXPECT_EQ(w, 64.0f);
    EXPECT_EQ(h, 64.0f);
    Frame();
    ExpectFilled(30, 15, 94, 79, kRed);
    EXPECT_TRUE(Shows(62, 75, kGreen)) << "upright: its top block is at the top";
}

TEST_F(WindowDrawing, APictureLoadedInTheBackgroundKeepsTheWindowsSizeAndDrawsOnceDelivered) {
    const std::string path = Solid("late.png", 16, 16, kGreen);
    StartPacks();
    XBaseWindow* parent = Make(8, 8, 100, 100);
    XBaseWindow* window = Make(4, 4, 50, 30, parent);
    // The worker is held before the request is made, so the picture cannot arrive ahead of the
    // first frame and the black check does not depend on timing.
    HoldWorker();
    window->SetSprByPathThread(path.c_str());
    // The sprite is there as soon as the call returns, even though it has nothing to draw yet.
    ASSERT_NE(window->m_pBgSprite, nullptr);
    Frame();
    EXPECT_TRUE(Shows(14, 14, kBlack)) << "nothing while it loads";
    ResumeWorker();
    FrameAfterDecode();
    Frame();
    float w = 0, h = 0;
    window->GetSize(w, h);
    EXPECT_EQ(w, 50.0f);
    EXPECT_EQ(h, 30.0f);
    // The picture starts at 8 + 4 = 12 and ends at 12 + 16 = 28: it is drawn in its own size and
    // not stretched to the window's 50 x 30.
    ExpectFilled(12, 12, 28, 28, kGreen);
}

TEST_F(WindowDrawing, AnAutoScaledPictureIsStretchedToTheWindow) {
    const std::string path = Solid("red.png", 64, 64, kRed);
    StartPacks();
    XBaseWindow* window = Make(0, 0, 100, 40);
    window->SetSprByPathAutoScale(path.c_str());
    float w = 0, h = 0;
    window->GetSize(w, h);
    EXPECT_EQ(w, 100.0f);
    EXPECT_EQ(h, 40.0f);
    // The factors are window over picture, separately for each axis: 100 / 64 = 1.5625 and 40 / 64
    // = 0.625. The proportions of the picture are not kept.
    EXPECT_FLOAT_EQ(window->m_fSprScaleX, 1.5625f);
    EXPECT_FLOAT_EQ(window->m_fSprScaleY, 0.625f);
    Frame();
    ExpectFilled(0, 0, 100, 40, kRed);
}

TEST_F(WindowDrawing, ANineSliceFrameIsSizedToTheWindowAndDrawnInsteadOfThePicture) {
    const std::string red = Solid("red.png", 8, 8, kRed);
    const std::string blue = Solid("blue.png", 12, 12, kBlue);
    StartPacks();
    XBaseWindow* parent = Make(5, 5, 100, 100);
    XBaseWindow* window = Make(5, 5, 40, 20, parent);
    window->SetSprByPathAutoScale(red.c_str());
    // Borders of 4 leave a 4 x 4 middle in the 12 x 12 picture, which is stretched to fill the
    // rest. The red picture is scaled to the same area, so red showing anywhere would mean that it
    // was drawn as well.
    window->SetScale9ByPath(blue.c_str(), 4, 4, 4, 4);
    ASSERT_NE(window->m_pBgScale9, nullptr);
    ASSERT_NE(window->m_pBgSprite, nullptr) << "the picture stays";
    Frame();
    ExpectFilled(10, 10, 50, 30, kBlue);
    // The window starts at 5 + 5 = 10 on both axes and ends at 10 + 40 = 50 and 10 + 20 = 30. The
    // extra check at (30, 20) is the centre, where a frame drawn without its middle slice would
    // leave a hole.
    EXPECT_TRUE(Shows(30, 20, kBlue));

    window->SetSize(60, 30);  // the frame follows the window's size
    Frame();
    ExpectFilled(10, 10, 70, 40, kBlue);
    // Both backgrounds go at once. If only the frame were dropped, the picture it had been
    // standing in for would appear, and the centre would be red instead of black.
    window->DelSpr();
    EXPECT_EQ(window->m_pBgScale9, nullptr);
    EXPECT_EQ(window->m_pBgSprite, nullptr);
    Frame();
    EXPECT_TRUE(Shows(30, 20, kBlack));
}

TEST_F(WindowDrawing, AClipInsideAClipKeepsTheOuterOneInsideAndAfterIt) {
    const std::string red = Solid("red.png", 4, 4, kRed);
    const std::string green = Solid("green.png", 4, 4, kGreen);
    StartPacks();
    XBaseWindow* root = Make(0, 0, 128, 128);
    XBaseWindow* outer = Make(10, 10, 60, 60, root);  // clips to (10, 10)-(70, 70)
    outer->m_byClip = 1;
    XBaseWindow* inner = Make(50, 20, 30, 10, outer);  // clips to (60, 30)-(90, 40)
    inner->m_byClip = 1;
    // This picture spans (-40, -70) to (260, 230) on the screen, far past both clips, so only the
    // clips decide where red is seen.
    Make(-100, -100, 300, 300, inner)->SetSprByPathAutoScale(red.c_str());
    Make(-100, 40, 300, 300, outer)->SetSprByPathAutoScale(green.c_str());  // after the inner clip: y >= 50
    Frame();
    // Every clip pushed while drawing must be popped again, or it would go on cutting whatever is
    // drawn next.
    EXPECT_EQ(m_dwScissorDepthAfterDraw, 0u);
    struct Case {
        int x, y;
        eng::Color4B colour;
        const char* why;
    };
    // The two clips share only (60, 30) to (70, 40). The point (75, 35) turns red if the inner
    // clip replaces the outer one instead of being cut by it. The last two points turn green if
    // the outer clip is not put back once the inner window is done.
    const Case cases[] = {
        {65, 35, kRed, "inside both clips"},
        {75, 35, kBlack, "in the inner clip beyond the outer one"},
        {55, 35, kBlack, "in the outer clip beside the inner one"},
        {40, 60, kGreen, "in the outer clip after the inner one"},
        {40, 90, kBlack, "above the outer clip after the inner one"},
        {90, 60, kBlack, "right of the outer clip after the inner one"},
    };
    for (const Case& c : cases) EXPECT_TRUE(Shows(c.x, c.y, c.colour)) << c.why;
}

TEST_F(WindowDrawing, EverythingInsideAWindowIsDrawnAtMostAtItsOpacity) {
    const std::string red = Solid("red.png", 4, 4, kRed);
    const std::string blue = Solid("blue.png", 4, 4, kBlue);
    StartPacks();
    XBaseWindow* parent = Make(0, 0, 128, 128);
    // The limit is set on the parent alone. The children keep their own opacity of 255 and still
    // come out at half strength, in the plain picture and the nine-slice frame alike.
    parent->m_byOpacity = 128;
    Make(10, 10, 20, 20, parent)->SetSprByPathAutoScale(red.c_str());
    Make(50, 10, 20, 20, parent)->SetScale9ByPath(blue.c_str(), 1, 1, 2, 2);
    Frame();
    const eng::Color4B picture = Pixel(20, 20), frame = Pixel(60, 20);
    // Full red at opacity 128 over black gives about 255 * 128 / 255 = 128; the margin of 2 allows
    // for rounding in the blend.
    EXPECT_NEAR(picture.r, 128, 2);
    EXPECT_EQ(picture.g, 0);
    EXPECT_NEAR(frame.b, 128, 2);
    EXPECT_EQ(frame.r, 0);
    parent->SetWEFadeInfo(0, 10, 0);  // a fade in starts from nothing
    Frame();
    EXPECT_TRUE(Shows(20, 20, kBlack));
    EXPECT_TRUE(Shows(60, 20, kBlack));
}

TEST_F(WindowDrawing, AnchoredScalingDrawsTheWindowAboutItsAnchorAndOnlyWhileOn) {
    const std::string red = Solid("red.png", 4, 4, kRed);
    StartPacks();
    XBaseWindow* root = Make(0, 0, 128, 128);
    XBaseWindow* window = Make(20, 20, 40, 40, root);
    // The picture belongs to a child, so the test shows that the scaling reaches what is inside
    // the window and not just its own background.
    Make(0, 0, 40, 40, window)->SetSprByPathAutoScale(red.c_str());
    window->m_fWEScale = 0.5f;
    struct Case {
        bool anchored;
        int x0, y0, x1, y1;  // the red square drawn
    };
    // The window spans 20 to 60, with its middle at 40. At half size it is 20 wide, so it runs
    // from 30 to 50. In the second case the factor is still 0.5, but with the anchor off it has no
    // effect on the drawing.
    const Case cases[] = {{true, 30, 30, 50, 50}, {false, 20, 20, 60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchored ? "anchored" : "mode 2");
        if (c.anchored)
            window->SetWEScaleAnchor(0.5f, 0.5f);
        else
            window->ReSetWEScaleAnchor();
        Frame();
        ExpectFilled(c.x0, c.y0, c.x1, c.y1, kRed);
    }
}

TEST_F(WindowDrawing, TheDebugOutlineIsABlueLineRoundEachWindow) {
    XBaseWindow* root = Make(0, 0, 128, 128);
    Make(20, 20, 30, 30, root);
    Frame();
    EXPECT_TRUE(Shows(20, 35, kBlack));
    g_ShowUILine = 255;
    Frame();
    // A line lies on the border between two pixels, so the left edge at x = 20 may land in column
    // 20 or 19, and the top edge at y = 50 in row 50 or 49. The centre has to stay black, as this
    // is an outline and not a fill.
    EXPECT_TRUE(Shows(20, 35, kBlue) || Shows(19, 35, kBlue));
    EXPECT_TRUE(Shows(35, 50, kBlue) || Shows(35, 49, kBlue));
    EXPECT_TRUE(Shows(35, 35, kBlack));
}

TEST_F(WindowDrawing, PictureFailuresAreLoggedAndLeaveNoBackground) {
    StartPacks();
    XBaseWindow* window = Make(0, 0, 10, 10);
    xtest::LogCapture log;
    struct Case {
        void (*set)(XBaseWindow&);
        const char* text;
    };
    const Case cases[] = {
        {[](XBaseWindow& w) { w.SetSprByPath("none.png"); },
         "[ERROR]XBaseWindow::SetSprByPath create bg is faild, img is[none.png]!"},
        {[](XBaseWindow& w) { w.SetSprByPathThread("none.txt"); },
         "[ERROR]XBaseWindow::SetSprByPath create bg is faild, img is[none.txt]!"},
        {[](XBaseWindow& w) { w.SetSprByFrameName("none"); },
         "[ERROR]XBaseWindow::SetSprByFrameName create bg is faild, img is[none]!"},
        {[](XBaseWindow& w) { w.SetSprByPathAutoScale("none.png"); },
         "[ERROR]XBaseWindow::SetSprByPathAutoScale create bg is faild, img is[none.png]!"},
        {[](XBaseWindow& w) { w.SetSprByFrameNameAutoScale("none"); },
         "[ERROR]XBaseWindow::SetSprByFrameNameAutoScale create bg is faild, img is[none]!"},
        {[](XBaseWindow& w) { w.SetScale9ByFrame("none", 1, 1, 1, 1); },
         "[ERROR]XBaseWindow::SetScale9ByFrame create scale9 is faild, img is[none]!"},
        {[](XBaseWindow& w) { w.SetScale9ByPath("none.png", 1, 1, 1, 1); },
         "[ERROR]XBaseWindow::SetScale9ByPath create scale9 is faild, img is[none.png]!"},
    };
    // Counted before the failures and compared after them, so a setter that took a sprite from the
    // pool and did not give it back would be caught.
    const uint32_t free = FreeSprites();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.set(*window);
        EXPECT_TRUE(log.contains(c.text));
        EXPECT_EQ(window->m_pBgSprite, nullptr);
        EXPECT_EQ(window->m_pBgScale9, nullptr);
    }
    EXPECT_EQ(FreeSprites(), free);
    // Emptied so that the last check covers only the three calls below. A null or empty path is
    // not treated as a failed load and logs nothing.
    log.clear();
    window->SetSprByPath("");
    window->SetSprByPath(nullptr);
    window->SetScale9ByPath(nullptr, 1, 1, 1, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WindowDrawing, AnEffectIsDrawnAtItsAnchorPoint) {
    // The effect's one frame shows a green 8 x 8 spark with its bottom centre
    // at the point it is drawn at.
    const std::string path = Solid("spark.png", 8, 8, kGreen);
    StartPacks();
    XSprite* spark = XSprite::create(path.c_str(), false);
    ASSERT_NE(spark, nullptr);
    spark->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    xtest::AnimationTableScope anis;
    // The 7 is the id that SetBackLoopEffect is given below. The lambda keeps a bare pointer to
    // the sprite, so spark has to last until the final frame is drawn; its cleanup comes after the
    // loop.
    anis.Add(7, 1).m_fnDraw = [spark](float x, float y, float sx, float sy, uint8_t) {
        spark->setPosition(eng::Vec2(x, y));
        spark->setScaleX(sx);
        spark->setScaleY(sy);
        spark->visit();
    };
    struct Case {
        const char* what;
        uint8_t posType;
        int left;  // of the spark, its bottom at the window's middle (40)
    };
    // The window spans x 20 to 60, so the three anchors are at 20, 40 and 60. The spark is 8 wide
    // and centred on its point, so its left side is 4 less: 16, 36 and 56. Its bottom is at 30 +
    // 20 / 2 = 40 in each case.
    const Case cases[] = {{"left edge", 0, 16}, {"centre", 1, 36}, {"right edge", 2, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A back effect: the window draws it itself, from its parent's origin.
        XBaseWindow* window = Make(20, 30, 40, 20);
        window->SetBackLoopEffect(7);
        window->m_byEffectPosType = c.posType;
        window->OnFrame();
        Frame();
        ExpectFilled(c.left, 40, c.left + 8, 48, kGreen);
        // Takes the window away before the next case, so its spark is not still on the screen
        // beside the new one.
        window->Cleanup();
    }
    spark->cleanup();
}

}  // namespace


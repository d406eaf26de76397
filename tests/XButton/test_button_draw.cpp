// The buttons drawn on the headless GL and read back, and where their
// pictures and captions are placed: the gray up sprite of a disabled button,
// the extended button's frame and its shrunken press, and which of a button
// and its children lies on top.
#include <gtest/gtest.h>

#include "ButtonStage.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/XFont/XRenderString.h"

namespace xtest {
namespace {

// Draws buttons on the stage and checks single pixels, or the scale and position of the sprites
// behind them. A test places a button with Make, sets its pictures and changes its state by a
// setter or a touch; Frame must run before a pixel is read, or the check sees the old picture.
// Loops end a case with ClearLayers, so that its button does not show in the next one.
class ButtonDraw : public ButtonStage {
protected:
    eng::Color4B At(int x, int y) { return Pixel(x, y); }
};

// Opaque red and red at half alpha, both drawn over black.
TEST_F(ButtonDraw, ADisabledButtonShowsItsUpSpriteInGrayWithItsAlpha) {
    // The gray is weighted by channel: 0.299 * 200 + 0.587 * 40 + 0.114 * 40 gives 88, where a
    // plain mean would give 93, outside the slack of 3. Alpha 128 over black halves both states:
    // 200 becomes 100 and 88 becomes 44.
    struct Case {
        const char* frame;
        int r, g, b;  // enabled
        int gray;     // disabled
    };
    const Case cases[] = {{kUp, 200, 40, 40, 88}, {kHalf, 100, 20, 20, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        for (bool ex : {false, true}) {
            XButtonBase* b = ex ? static_cast<XButtonBase*>(Make<XButtonEx>("b", 10, 10, 10, 10))
                                : static_cast<XButtonBase*>(Make<XButton>("b", 10, 10, 10, 10));
            b->SetUpSprFrameName(c.frame);
            Frame();
            EXPECT_TRUE(Near(At(15, 15), c.r, c.g, c.b)) << ex;
            b->SetTouchEnable(false);
            Frame();
            const eng::Color4B gray = At(15, 15);
            EXPECT_TRUE(Near(gray, c.gray, c.gray, c.gray)) << ex << ": " << int(gray.r) << " " << int(gray.g) << " "
                                                            << int(gray.b);
            // Near would let the channels differ by a few steps; a true gray has them equal.
            EXPECT_EQ(gray.r, gray.g);
            EXPECT_EQ(gray.g, gray.b);
            b->SetTouchEnable(true);
            Frame();
            EXPECT_TRUE(Near(At(15, 15), c.r, c.g, c.b)) << "coloured again " << ex;
            ClearLayers();
        }
    }
}

TEST_F(ButtonDraw, ASpriteSetWhileDisabledIsInColourUntilTheNextSwitch) {
    auto* b = Make<XButton>("b", 10, 10, 20, 10);
    b->SetTouchEnable(false);
    b->SetUpSprFrameName(kUp);
    Frame();
    EXPECT_TRUE(Near(At(15, 15), 200, 40, 40));
    // The gray is put on the sprites that exist when the setter is called, so repeating the same
    // value is not a no-op: it reaches the sprite set since.
    b->SetTouchEnable(false);
    Frame();
    EXPECT_TRUE(Near(At(15, 15), 88, 88, 88));
}

TEST_F(ButtonDraw, APressedButtonDrawsItsDownSpriteOrNone) {
    auto* b = Make<XButton>("b", 10, 10, 20, 10);
    b->SetUpSprFrameName(kUp);
    b->SetDownSprFrameName(kDown);
    ASSERT_TRUE(Began(15, 15));
    Frame();
    EXPECT_TRUE(Near(At(15, 15), 40, 40, 200));
    // The press outlives the deletion, and the up sprite does not stand in for the missing one.
    b->DelDownSpr();
    Frame();
    EXPECT_TRUE(Near(At(15, 15), 0, 0, 0)) << "no sprite while pressed";
    Ended(15, 15);
    Frame();
    EXPECT_TRUE(Near(At(15, 15), 200, 40, 40));
}

// The 20 x 20 picture stretched from the red frame, the green ring over it.
TEST_F(ButtonDraw, AnExtendedButtonDrawsItsFrameWhileEnabledAndShrinksWhilePressed) {
    auto* b = Make<XButtonEx>("b", 10, 10, 20, 20);
    // Must come before the up sprite, which otherwise resizes the button to 20 x 10 instead of
    // being stretched.
    b->m_byAuto = 1;
    b->SetUpSprFrameName(kUp);
    // The inner 6 x 6 leaves borders of 3 that keep their width, so on the 20 x 20 button the ring
    // covers 10 to 12 and 27 to 29 on both axes.
    b->SetUpScale9ByFrame(kFrame, 3, 3, 6, 6);
    Frame();
    EXPECT_TRUE(Near(At(11, 11), 0, 200, 0)) << "the ring";
    EXPECT_TRUE(Near(At(28, 28), 0, 200, 0)) << "the ring";
    EXPECT_TRUE(Near(At(20, 20), 200, 40, 40)) << "the picture inside";
    EXPECT_TRUE(Near(At(10, 10), 0, 200, 0));
    // At the default touch scale of 0.9 the picture is 18 x 18 and starts at 11, which bares pixel
    // 10.
    ASSERT_TRUE(Began(20, 20));
    Frame();
    EXPECT_TRUE(Near(At(10, 10), 0, 0, 0)) << "shrunk by 1 on each side";
    EXPECT_TRUE(Near(At(12, 12), 0, 200, 0));
    EXPECT_TRUE(Near(At(20, 20), 200, 40, 40));
    Ended(20, 20);
    b->SetTouchEnable(false);
    Frame();
    EXPECT_TRUE(Near(At(11, 11), 88, 88, 88)) << "no frame while disabled";
}

TEST_F(ButtonDraw, APushButtonLiesOverItsChildrenAndAnExtendedOneUnder) {
    for (bool ex : {false, true}) {
        XButtonBase* b = ex ? static_cast<XButtonBase*>(Make<XButtonEx>("b", 10, 10, 20, 10))
                            : static_cast<XButtonBase*>(Make<XButton>("b", 10, 10, 20, 10));
        b->SetUpSprFrameName(kUp);
        // Covers 12 to 15 on both axes, so (13, 13) lies in the child and in the button alike.
        XBaseWindow* child = Plain(2, 2, 4, 4, b);
        child->SetSprByFrameName(kGreen);
        Frame();
        if (ex)
            EXPECT_TRUE(Near(At(13, 13), 0, 200, 0)) << "the child over the extended button";
        else
            EXPECT_TRUE(Near(At(13, 13), 200, 40, 40)) << "the push button over its child";
        ClearLayers();
    }
}

TEST_F(ButtonDraw, ThePressedPictureIsScaledByTheTouchScaleAndCentred) {
    struct Case {
        float touchScale;
        float w, h, dx, dy;
    };
    // The offset is half of what the scale takes away: at 0.9, (100 - 90) / 2 = 5 and (60 - 54) /
    // 2 = 3. Above 1 it turns negative, and the picture grows past the button's edges.
    const Case cases[] = {
        {0.9f, 90, 54, 5, 3},
        {1.0f, 100, 60, 0, 0},
        {1.2f, 120, 72, -10, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchScale);
        auto* b = Make<XButtonEx>("b", 4, 2, 100, 60);
        b->m_byAuto = 1;
        b->SetUpSprFrameName(kUp);  // 20 x 10 stretched to 100 x 60
        b->SetUpScale9ByFrame(kFrame, 3, 3, 6, 6);
        b->setText("Ok");
        ASSERT_NE(b->m_pText, nullptr);
        b->SetTouchScale(c.touchScale);
        Frame();
        XSpriteBatchNode* glyphs = b->m_pText->m_ppBatch[0];
        // A copy, since the press moves this same node.
        const eng::Vec2 released = glyphs->getPosition();
        ASSERT_TRUE(Began(30, 30));
        Frame();
        XSprite* up = b->m_pUpSpr;
        // The sprite's scale holds both factors: 100 / 20 = 5 for the stretch, times 0.9, is 4.5,
        // and 4.5 * 20 = 90.
        EXPECT_NEAR(up->getScaleX() * 20, c.w, 1e-3);
        EXPECT_NEAR(up->getScaleY() * 10, c.h, 1e-3);
        EXPECT_NEAR(up->getPosition().x, 4 + c.dx, 1e-3);
        EXPECT_NEAR(up->getPosition().y, 2 + c.dy, 1e-3);
        EXPECT_FLOAT_EQ(b->m_fPressOffX, c.dx);
        EXPECT_FLOAT_EQ(b->m_fPressOffY, c.dy);
        EXPECT_NEAR(glyphs->getScale(), c.touchScale, 1e-5) << "the caption at the touch scale";
        EXPECT_NEAR(glyphs->getPosition().x, released.x + c.dx, 1e-3) << "and shifted with the picture";
        EXPECT_NEAR(glyphs->getPosition().y, released.y + c.dy, 1e-3);
        Ended(30, 30);
        ClearLayers();
    }
}

TEST_F(ButtonDraw, ARotationAnchorTurnsThePicturesAboutIt) {
    auto* b = Make<XButton>("b", 10, 10, 20, 10);
    b->SetUpSprFrameName(kUp);
    b->SetWERotationAnchor(0.5f, 0.5f);
    b->SetRotationInFo(90, 0);
    Frame();
    // Turned a quarter about (20, 15): 10 wide and 20 high.
    EXPECT_TRUE(Near(At(20, 7), 200, 40, 40));
    EXPECT_TRUE(Near(At(20, 23), 200, 40, 40));
    // Inside the unturned button, which covers x 10 to 29 and y 10 to 19, but left of the turned
    // one, which starts at x 15.
    EXPECT_TRUE(Near(At(12, 15), 0, 0, 0));
    EXPECT_EQ(b->m_pUpSpr->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace xtest

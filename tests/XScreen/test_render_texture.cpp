// The game's render texture: sizes without NPOT support, a pooled display
// sprite that shows the picture the right way up, and nothing left behind by
// an initialisation run twice and the destruction.
#include <gtest/gtest.h>

#include "ScreenStage.h"
#include "XBase/XMemLog.h"
#include "XRender/XRenderTexture.h"
#include "engine/gl/GLCapabilities.h"
#include "engine/gl/RenderStats.h"

namespace {

using xtest::rgbNear;

const eng::Color4B kMarker(30, 200, 90, 255);

class GameRenderTexture : public xtest::ScreenStage {
protected:
    // Both overrides are global, so they are dropped here, which also happens when a failed ASSERT
    // leaves a test early.
    ~GameRenderTexture() override {
        eng::GLCapabilities::overrideNPOT(-1);
        eng::GLCapabilities::overrideExtensions(nullptr);
    }
};

TEST_F(GameRenderTexture, WithoutNPOTTheTextureIsPaddedAndShownByAPooledFlippedSprite) {
    // The override has to come before create, which picks the texture size: 100 x 60 grows to the
    // next powers of two, 128 x 64, while the content size stays as asked.
    eng::GLCapabilities::overrideNPOT(0);
    const uint32_t free = FreeSprites();
    XRenderTexture* target = XRenderTexture::create(100, 60);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getReferenceCount(), 1u) << "the caller's one reference";
    eng::Texture2D* texture = target->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 128u);
    EXPECT_EQ(texture->getPixelsHigh(), 64u);
    EXPECT_EQ(texture->getContentSize(), eng::Size(100, 60));
    EXPECT_EQ(target->getCopyTexture(), nullptr) << "no vendor extension";

    XSprite* sprite = dynamic_cast<XSprite*>(target->getSprite());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(FreeSprites(), free - 1) << "from the sprite pool";
    EXPECT_EQ(sprite->getTexture(), texture);
    // GL stores the rendered rows from the bottom up, so the sprite is flipped to show them
    // upright.
    EXPECT_EQ(sprite->getScaleY(), -1.0f);
    // This is the blend for premultiplied colours: the source is added as it is, and only the
    // destination is weakened by the alpha.
    EXPECT_EQ(sprite->getBlendFunc().src, GLenum(GL_ONE));
    EXPECT_EQ(sprite->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(sprite->getParent(), target);
    target->release();
}

TEST_F(GameRenderTexture, ACopyTextureComesOnlyWithTheVendorExtension) {
    struct Case {
        const char* extensions;
        bool copy;
    };
    // Both lists name NPOT support, so the cases differ only in the second extension.
    for (const Case& c : {Case{"GL_OES_texture_npot GL_QCOM_tiled_rendering", true},
                          Case{"GL_OES_texture_npot GL_EXT_discard_framebuffer", false}}) {
        eng::GLCapabilities::overrideExtensions(c.extensions);
        XRenderTexture* target = XRenderTexture::create(64, 32);
        ASSERT_NE(target, nullptr) << c.extensions;
        EXPECT_EQ(target->getCopyTexture() != nullptr, c.copy) << c.extensions;
        if (c.copy) {
            EXPECT_EQ(target->getCopyTexture()->getContentSize(), eng::Size(64, 32));
        }
        target->release();
    }
}

TEST_F(GameRenderTexture, ThePictureDrawnIntoItShowsTheRightWayUp) {
    AddBlock(kMarker, 200, 150, 100);
    XRenderTexture* target = XRenderTexture::create(800, 600);
    ASSERT_NE(target, nullptr);
    // Centred at (400, 300), the 800 x 600 target covers the logical screen exactly, so a point
    // drawn into it appears at the same place on screen.
    target->setPosition(eng::Vec2(400, 300));
    target->beginWithClear(0, 0, 0, 0);
    DrawScene();
    target->end();
    Show(target);
    // The layer holds its own reference after Show, so the caller's one can go before the frame is
    // drawn.
    target->release();
    Frame();
    EXPECT_TRUE(rgbNear(At(200, 150), kMarker));
    // A picture shown upside down would have the marker here, at 600 - 150 = 450; one mirrored
    // sideways would have it at x 600, checked next.
    EXPECT_TRUE(rgbNear(At(200, 450), m_stClear));
    EXPECT_TRUE(rgbNear(At(600, 150), m_stClear));
}

TEST_F(GameRenderTexture, InitialisedTwiceAndDestroyedItLeavesNothing) {
    const uint32_t sprites = FreeSprites();
    const uint32_t bytes = eng::RenderStats::getTextureBytes();
    const uint32_t counted = XMemLog::m_dwNew;
    // The first run asks for a depth and stencil buffer and the second does not, so a buffer left
    // over from the first would show up below.
    XRenderTexture* target = XRenderTexture::create(100, 60, eng::Texture2D::PixelFormat::RGBA8888,
                                                    eng::RenderTexture::kDepth24Stencil8);
    ASSERT_NE(target, nullptr);
    const uint32_t once = eng::RenderStats::getTextureBytes();
    EXPECT_GT(once, bytes);
    ASSERT_TRUE(target->initWithWidthAndHeight(100, 60, eng::Texture2D::PixelFormat::RGBA8888));
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), once) << "the first texture was let go";
    // One sprite is out, not two: the second run gave back the first one's sprite or the count
    // would be down by 2.
    EXPECT_EQ(FreeSprites(), sprites - 1) << "and its display sprite went back";
    EXPECT_EQ(target->getDepthRenderbuffer(), 0u) << "no depth buffer asked the second time";
    target->release();
    EXPECT_EQ(FreeSprites(), sprites);
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytes);
    EXPECT_EQ(XMemLog::m_dwNew, counted);
}

}  // namespace

// Pooled sprites and batch nodes through director frames on the headless GL:
// pictures in a pack, loaded in the background, delivered by the frames and
// read back as pixels.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "SpriteStage.h"
#include "XRender/XLoader/XImage.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XTexture2D.h"
#include "engine/gl/GLStateCache.h"
#include "engine/io/Image.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"

namespace {

using xtest::Picture;
using xtest::rgbNear;

// 16 x 16: the left half opaque, its top quarter orange and its bottom quarter
// blue; the right half white at alpha 136. Blocks are 8 x 8 aligned, so the
// JPEG forms keep them (nearly) exact, and every value sits mid-way in its
// 4-bit step.
const char* const kCard =
    "size 16 16\n"
    "block 0 0 8 8 200 100 50\n"
    "block 0 8 8 8 50 100 200\n"
    "block 8 0 8 16 255 255 255 136\n";

// A 16 x 16 sheet of four solid 8 x 8 cells.
const char* const kQuads =
    "size 16 16\n"
    "block 0 0 8 8 255 0 0\n"
    "block 8 0 8 8 0 255 0\n"
    "block 0 8 8 8 0 0 255\n"
    "block 8 8 8 8 255 255 255\n";

// The cells of kQuads in reading order. Descriptions count rows from the top while Pixel counts
// them from the bottom, so red, at row 0 of the sheet, shows in the upper half of a sprite.
const eng::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

// Rgba4444 uses the same JPEG pair as JpegWithAlpha; the two differ only in the global switch that
// the test sets.
enum class Kind { Png, JpegWithAlpha, Rgba4444 };

struct KindCase {
    const char* name;
    Kind kind;
};

class ImageKinds : public xtest::SpriteStage, public testing::WithParamInterface<KindCase> {
protected:
    // The switch is a global, so it would leak into the tests that run later in this process. The
    // destructor also runs after a failed ASSERT has left the test body early.
    ~ImageKinds() override { g_byRGBA4444 = 0; }
};

// What the card shows over a blue clear colour, in the texture's precision.
eng::Color4B Expected(eng::Color4B colour, Kind kind) {
    // Only the 4-bit format changes a colour. Each channel keeps its upper four bits and is spread
    // back over 0 to 255: 200 gives 12 and then 204, 100 gives 6 and then 102.
    if (kind != Kind::Rgba4444) return colour;
    auto four = [](uint8_t c) { return uint8_t((c >> 4) * 17); };
    return eng::Color4B(four(colour.r), four(colour.g), four(colour.b), 255);
}

TEST_P(ImageKinds, LoadsInTheBackgroundThenDrawsTheSourcePixels) {
    const Kind kind = GetParam().kind;
    g_byRGBA4444 = kind == Kind::Rgba4444 ? 1 : 0;
    const std::string path = kind == Kind::Png ? AddPng("card.png", Picture(kCard)) : AddJpeg("card.jpg", Picture(kCard));
    StartPacks();
    // Against blue the half-transparent white can be told from both opaque white and an undrawn
    // pixel.
    m_stClear = eng::Color4B(0, 0, 255, 255);

    // With the worker held, no decode can finish before the checks of the loading state, so they
    // do not depend on timing.
    HoldWorker();
    XSprite* sprite = Show(XSprite::create(path.c_str(), true));
    ASSERT_NE(sprite, nullptr);
    // With the anchor in the corner the 16 x 16 picture covers pixels 0 to 15 both ways, and the
    // points read below follow directly from kCard.
    sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    EXPECT_TRUE(sprite->IsLoading());
    EXPECT_FALSE(sprite->IsReady());
    EXPECT_EQ(DrawCallsOfFrame(), 0u);
    EXPECT_TRUE(rgbNear(Pixel(4, 12), m_stClear)) << "a loading sprite draws nothing";

    ResumeWorker();
    // The picture reaches the sprite in a frame, not at the moment the worker is done, so a frame
    // has to run before IsReady can hold.
    FrameAfterDecode();
    ASSERT_TRUE(sprite->IsReady());
    EXPECT_FALSE(sprite->IsLoading());
    EXPECT_EQ(sprite->getContentSize(), eng::Size(16, 16));
    ASSERT_NE(sprite->getTexture(), nullptr);
    // Without this check a texture kept at full precision could pass, since the tolerance of 4
    // hides the small steps between 200 and 204.
    if (kind == Kind::Rgba4444) {
        EXPECT_EQ(sprite->getTexture()->getPixelFormat(), eng::Texture2D::PixelFormat::RGBA4444);
    }

    // PNG is lossless and needs room for rounding only; the JPEG forms also carry compression
    // error.
    const int tolerance = kind == Kind::Png ? 1 : 4;
    // Row 12 from the bottom is row 3 of the description, inside the orange block; row 4 from the
    // bottom is row 11, inside the blue one.
    EXPECT_TRUE(rgbNear(Pixel(4, 12), Expected(eng::Color4B(200, 100, 50, 255), kind), tolerance));
    EXPECT_TRUE(rgbNear(Pixel(4, 4), Expected(eng::Color4B(50, 100, 200, 255), kind), tolerance));
    // Premultiplied white at 136 over blue.
    EXPECT_TRUE(rgbNear(Pixel(12, 8), eng::Color4B(136, 136, 255, 255), tolerance));
    EXPECT_TRUE(rgbNear(Pixel(20, 8), m_stClear)) << "nothing outside the sprite";
}

INSTANTIATE_TEST_SUITE_P(Pack, ImageKinds,
                         testing::Values(KindCase{"Png", Kind::Png}, KindCase{"JpegWithAlpha", Kind::JpegWithAlpha},
                                         KindCase{"Rgba4444", Kind::Rgba4444}),
                         [](const testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

using SpriteFrames = xtest::SpriteStage;

// Children asked for before the texture is there must be kept and made later, in order and with
// the settings of the batch node.
TEST_F(SpriteFrames, BatchNodeQueuesItsChildrenUntilItsTextureArrives) {
    const std::string path = AddPng("quads.png", Picture(kQuads));
    StartPacks();

    // Holding the worker makes sure that the three requests below come before the texture.
    HoldWorker();
    XSpriteBatchNode* batch = Show(XSpriteBatchNode::create(path.c_str(), 8));
    ASSERT_NE(batch, nullptr);
    batch->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    // The position is the child's lower left corner, while the rectangle is measured from the top
    // left of the sheet.
    batch->AddChildInfo(false, 0, 16, eng::Rect(0, 0, 8, 8));   // red, top left
    batch->AddChildInfo(true, 16, 16, eng::Rect(8, 0, 8, 8));   // green, flipped
    batch->AddChildInfo(false, 24, 0, eng::Rect(0, 8, 8, 8));   // blue
    // Set after the children were queued and still expected on each of them, so the scale has to
    // be kept until they are made.
    batch->setChildrenScaleY(2.0f);
    EXPECT_EQ(DrawCallsOfFrame(), 0u);
    EXPECT_FALSE(batch->IsReady());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(batch->GetQueuedChildren(), 3u);

    ResumeWorker();
    // Only the hand-over is awaited here. The frame run by DrawCallsOfFrame is then the delivering
    // one, and it must already make and draw the children.
    ASSERT_TRUE(WaitHandedOver(1));
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "all children in one draw call";
    ASSERT_TRUE(batch->IsReady());
    EXPECT_EQ(batch->GetQueuedChildren(), 0u);
    ASSERT_EQ(batch->getChildrenCount(), 3u);
    const eng::Vec2 places[] = {{0, 16}, {16, 16}, {24, 0}};
    for (int tag = 0; tag < 3; ++tag) {
        auto* child = static_cast<XSprite*>(batch->getChildren()[size_t(tag)]);
        EXPECT_EQ(child->getTag(), tag) << "tags in request order";
        EXPECT_EQ(child->getPosition(), places[tag]);
        EXPECT_EQ(child->getAnchorPoint(), eng::Vec2(0, 0));
        EXPECT_EQ(child->getScaleY(), 2.0f);
        EXPECT_EQ(child->isFlipX(), tag == 1);
        EXPECT_EQ(child->getTexture(), batch->getTexture());
    }
    // At double height red covers rows 16 to 31 and blue rows 0 to 15. Row 12 of blue would be
    // empty without the scale, and column 12 lies between the children, where the clear colour
    // stays.
    EXPECT_TRUE(rgbNear(Pixel(4, 28), kRed));
    EXPECT_TRUE(rgbNear(Pixel(20, 20), kGreen));
    EXPECT_TRUE(rgbNear(Pixel(28, 12), kBlue)) << "scaled to 16 high";
    EXPECT_TRUE(rgbNear(Pixel(12, 4), m_stClear));
}

TEST_F(SpriteFrames, TextureReleasedWhenIdleIsDecodedAgainOnTheNextRequest) {
    const std::string path = AddPng("quads.png", Picture(kQuads));
    StartPacks();
    XSprite* first = Show(XSprite::create(path.c_str(), true));
    ASSERT_NE(first, nullptr);
    FrameAfterDecode();
    ASSERT_TRUE(first->IsReady());
    XResPNG* res = nullptr;
    // The resource is looked up by its file name so that its state can be followed after the
    // sprite has let go of the texture.
    for (uint16_t slot = 0; slot < loader().m_wResNum && !res; ++slot)
        if (XResPNG* png = XResPNG::Cast(loader().GetRes(slot)); png && path == png->m_szName) res = png;
    ASSERT_NE(res, nullptr);
    EXPECT_NE(m_oCache.textureForKey(path.c_str()), nullptr);

    Frame();  // nothing due: the texture is still shown, so it stays
    EXPECT_EQ(res->GetState(), XResType::STATE_DELIVERED);
    // This gives up the sprite's hold on the texture; the release itself happens in the next
    // frame.
    first->cleanup();
    Frame();  // nothing due and nobody shows it: released
    EXPECT_EQ(res->GetState(), XResType::STATE_RELEASED);
    EXPECT_EQ(m_oCache.textureForKey(path.c_str()), nullptr);

    // Taken after the release, so a higher count later can only come from the second request.
    const uint32_t decodes = eng::Image::getDataAllocations();
    XSprite* again = Show(XSprite::create(path.c_str(), true));
    ASSERT_NE(again, nullptr);
    again->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    FrameAfterDecode();
    ASSERT_TRUE(again->IsReady());
    EXPECT_GT(eng::Image::getDataAllocations(), decodes) << "decoded again";
    // The resource object outlives its texture: the pointer found above is still good and now
    // holds the new texture.
    EXPECT_EQ(again->getTexture(), res->m_pTexture) << "under the same resource";
    EXPECT_TRUE(rgbNear(Pixel(12, 4), kWhite));
}

// The filtering a texture has, read back from GL (behind the state cache's
// back, which then forgets what it knew).
GLint MinFilter(const eng::Texture2D* texture) {
    // Zero is no filter value in GL, so a query that fails cannot pass for GL_LINEAR.
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    // The bind above went past the cache. Without this it could take its old texture for the bound
    // one and skip a bind that is needed.
    eng::GLStateCache::invalidate();
    return filter;
}

TEST_F(SpriteFrames, SpritesOfOneFileShareOneTextureAndTheLastDeliveryFilters) {
    const std::string path = AddPng("quads.png", Picture(kQuads));
    StartPacks();
    const uint32_t decodes = eng::Image::getDataAllocations();
    XSprite* sharp = Show(XSprite::create(path.c_str(), true));
    XSprite* smooth = Show(XSprite::create(path.c_str(), true));
    ASSERT_NE(sharp, nullptr);
    ASSERT_NE(smooth, nullptr);
    // Set on the second sprite only, before its delivery. One texture has one filter, so the later
    // delivery decides it for both sprites.
    smooth->m_byAntiAlias = 255;
    sharp->setPosition(eng::Vec2(100, 100));  // dropped while loading
    FrameAfterDecode();
    ASSERT_TRUE(sharp->IsReady() && smooth->IsReady());
    EXPECT_EQ(eng::Image::getDataAllocations() - decodes, 1u) << "one decode for both";
    EXPECT_EQ(sharp->getTexture(), smooth->getTexture());
    EXPECT_EQ(MinFilter(sharp->getTexture()), GL_LINEAR);
    EXPECT_EQ(sharp->getPosition(), eng::Vec2(0, 0));

    // Positions are given again because delivery reset them. With centred anchors the sprites
    // cover pixels 0 to 15 and 16 to 31, so they touch without overlapping.
    sharp->setPosition(eng::Vec2(8, 8));
    smooth->setPosition(eng::Vec2(24, 24));
    Frame();
    EXPECT_TRUE(rgbNear(Pixel(4, 12), kRed));
    EXPECT_TRUE(rgbNear(Pixel(28, 20), kWhite));
}

TEST_F(SpriteFrames, SheetFramesLoadThroughTheFrameCacheAndDraw) {
    AddPng("icons.png", Picture(kQuads));
    // Names only the red and the white cell; the blue one is in the picture but has no frame,
    // which the failed lookup at the end relies on.
    const std::string sheet = AddFile("icons.plist",
                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<plist version=\"1.0\"><dict><key>frames</key><dict>\n"
                                      "<key>red</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                      "<key>sourceSize</key><string>{8,8}</string></dict>\n"
                                      "<key>white</key><dict><key>frame</key><string>{{8,8},{8,8}}</string>"
                                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                      "<key>sourceSize</key><string>{8,8}</string></dict>\n"
                                      "</dict><key>metadata</key><dict><key>textureFileName</key>"
                                      "<string>icons.png</string></dict></dict></plist>\n");
    StartPacks();
    // Has to come before the sprites are made, since they find their frame in this cache by name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.c_str());

    XSprite* red = Show(XSprite::createWithSpriteFrameName("red"));
    XSprite* white = Show(XSprite::createWithSpriteFrameName("white"));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(red->IsReady()) << "sheet textures load at once";
    EXPECT_EQ(red->getContentSize(), eng::Size(8, 8));
    // An 8 x 8 frame centred on (4, 4) covers pixels 0 to 7, and the one on (20, 20) covers 16 to
    // 23, so (12, 12) stays clear.
    red->setPosition(eng::Vec2(4, 4));
    white->setPosition(eng::Vec2(20, 20));
    EXPECT_EQ(DrawCallsOfFrame(), 1u) << "two frames of one sheet texture draw together";
    EXPECT_TRUE(rgbNear(Pixel(4, 4), kRed));
    EXPECT_TRUE(rgbNear(Pixel(20, 20), kWhite));
    EXPECT_TRUE(rgbNear(Pixel(12, 12), m_stClear));

    xtest::LogCapture log;
    // Counted just before the failing call: a sprite that was taken from the pool and not given
    // back would show as one fewer.
    const uint32_t free = FreeSprites();
    EXPECT_EQ(XSprite::createWithSpriteFrameName("blue"), nullptr);
    EXPECT_TRUE(log.contains("blue is not exit!!!!"));
    EXPECT_EQ(FreeSprites(), free) << "the sprite taken for the attempt is back";
}

}  // namespace

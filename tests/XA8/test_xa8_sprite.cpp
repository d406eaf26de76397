// Palettised frames through the loader and the director on headless GL: an
// .xa8 file in a pack, sprites of several of its frames from one decode, the
// frames' colours and alpha where the canvas puts them, padding without NPOT
// support, failures, and the idle release with a later decode.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstring>

#include "XA8Fixture.h"
#include "XRender/XLoader/XA8Reader.h"
#include "XRender/XLoader/XResXA8.h"
#include "XRender/XTexture2D.h"
#include "XSprite/SpriteStage.h"
#include "engine/gl/GLCapabilities.h"

namespace {

// The view is the fixture's 100 x 80 canvas.
class XA8Sprites : public xtest::SpriteStage {
protected:
    XA8Sprites() : SpriteStage(100, 80) {}

    // The override outlives the fixture, so it is withdrawn after each test, even when an
    // assertion has ended the padding test early.
    void TearDown() override { eng::GLCapabilities::overrideNPOT(-1); }

    // A sprite of frame `frame`, anchored at its bottom centre.
    XSprite* CanvasSprite(const std::string& path, uint16_t frame) {
        XSprite* sprite = Show(XSprite::createWithXA8(path.c_str(), frame));
        // The file's frame offsets are turned into distances from the canvas's bottom centre to
        // the frame's, so the anchor has to be the bottom centre too.
        if (sprite) sprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        return sprite;
    }

    // Sprites of frames 0 and 1 of the file, delivered; the file's resource
    // (null when a sprite was refused).
    XResXA8* ShowFramesZeroAndOne(const std::string& path, XSprite*& first, XSprite*& second) {
        // Both sprites are requested before the wait, so a single decode serves the two.
        first = CanvasSprite(path, 0);
        second = CanvasSprite(path, 1);
        if (!first || !second) return nullptr;
        FrameAfterDecode();
        return Resource(path);
    }

    // One frame with the sprites given placed at the view's bottom centre, so
    // that each frame lands where the canvas holds it (they draw through the
    // shared palette shader).
    void PaletteFrame(std::initializer_list<XSprite*> sprites) {
        // (50, 0) is the bottom centre of the 100 x 80 view. The sprites get the same position and
        // part only through the offset each adds itself: frame 0 ends at (30, 42).
        for (XSprite* sprite : sprites) sprite->setPosition(eng::Vec2(50, 0));
        Frame();
    }

    // The resource of a requested name.
    static XResXA8* Resource(const std::string& path) {
        // Walks the slots until the loader returns null, and compares whole names, so the path
        // must be the one the sprite was requested with.
        for (unsigned long slot = 0; XResType* res = loader().GetRes(slot); ++slot)
            if (std::strcmp(res->m_szName, path.c_str()) == 0) return XResXA8::Cast(res);
        return nullptr;
    }

    // The colours frame 0 and frame 1 of the fixture show on the canvas.
    void ExpectFramesZeroAndOne() {
        // Pixel rows count from the bottom here. Frame 0 covers x 10 to 49 and y 42 to 74, so the
        // points lie inside both halves, on its corner and just outside its edges. The
        // half-transparent row is red at half strength over black, about 128, with a tolerance of
        // 2 for rounding.
        EXPECT_TRUE(xtest::rgbNear(Pixel(15, 60), eng::Color4B(255, 0, 0, 255))) << "frame 0, left half";
        EXPECT_TRUE(xtest::rgbNear(Pixel(45, 60), eng::Color4B(0, 255, 0, 255))) << "frame 0, right half";
        EXPECT_TRUE(xtest::rgbNear(Pixel(49, 74), eng::Color4B(0, 255, 0, 255))) << "frame 0, top-right pixel";
        EXPECT_TRUE(xtest::rgbNear(Pixel(15, 42), eng::Color4B(128, 0, 0, 255), 2)) << "its half-transparent row";
        EXPECT_TRUE(xtest::rgbNear(Pixel(51, 60), eng::Color4B(0, 0, 0, 255))) << "right of frame 0";
        EXPECT_TRUE(xtest::rgbNear(Pixel(30, 76), eng::Color4B(0, 0, 0, 255))) << "above frame 0";
        EXPECT_TRUE(xtest::rgbNear(Pixel(1, 65), eng::Color4B(0, 0, 255, 255))) << "frame 1, entry 200";
        EXPECT_TRUE(xtest::rgbNear(Pixel(8, 72), eng::Color4B(255, 255, 255, 255))) << "frame 1, entry 255";
    }

    std::string AddFixture(const std::string& name, const std::string& file) {
        return AddFile(name, xtest::XA8FixtureBytes(file));
    }
};

TEST_F(XA8Sprites, FramesOfOneFileShareOneDecodeAndShowTheirColoursAtTheirOffsets) {
    const std::string path = AddFixture("role.xa8", "frames.xa8");
    StartPacks();
    // The counter is static and may already have been raised by earlier tests, so only its
    // increase is compared.
    const uint32_t total = XResLoader::_dwTotal;
    XSprite* first = CanvasSprite(path, 0);
    XSprite* second = CanvasSprite(path, 1);
    XSprite* again = CanvasSprite(path, 0);
    ASSERT_TRUE(first && second && again);
    // Checked before the decode is waited for: the second and third request must join the load
    // already under way, not start their own.
    EXPECT_EQ(XResLoader::_dwTotal, total + 1) << "one load for the three";
    FrameAfterDecode();
    ASSERT_TRUE(first->IsReady() && second->IsReady() && again->IsReady());

    XResXA8* res = Resource(path);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->m_pReader, nullptr) << "freed by the first delivery";
    EXPECT_EQ(res->m_wFrameNum, 3);
    // Pointers are compared, not contents: sprites of one frame must use the very same texture
    // objects, not equal copies.
    EXPECT_EQ(first->getTexture(), res->m_apTexIndex[0]);
    EXPECT_EQ(again->getTexture(), res->m_apTexIndex[0]) << "shared";
    EXPECT_EQ(again->GetAlphaTexture(), res->m_apTexAlpha[0]);
    EXPECT_EQ(second->getTexture(), res->m_apTexIndex[1]);
    // The horizontal offset runs from the canvas centre to the frame's centre: 10 + 40 / 2 - 50 =
    // -20. The vertical one is the gap below the frame: 80 - 5 - 33 = 42.
    EXPECT_EQ(res->m_awOffset[0][0], -20) << "40 wide at x 10 on 100";
    EXPECT_EQ(res->m_awOffset[0][1], 42) << "33 high at y 5 on 80";
    EXPECT_EQ(res->m_awOffset[1][0], -42);
    EXPECT_EQ(res->m_awOffset[1][1], 64);
    EXPECT_EQ(res->m_apTexIndex[0]->getPixelFormat(), eng::Texture2D::PixelFormat::A8);
    // One texel for each value an index byte can take. The palette has no alpha channel;
    // transparency comes from the frame's own alpha texture.
    EXPECT_EQ(res->m_pTexPal->getPixelsWide(), 256u);
    EXPECT_EQ(res->m_pTexPal->getPixelFormat(), eng::Texture2D::PixelFormat::RGB888);
    EXPECT_EQ(res->m_apTexIndex[2]->getName(), 0u) << "a frame without planes: no pixels";
    EXPECT_NE(res->m_apTexIndex[2], nullptr);

    // This sprite also shows frame 0 but is not placed by PaletteFrame, so left visible it could
    // draw over the pixels checked.
    again->setVisible(false);
    PaletteFrame({first, second});
    ExpectFramesZeroAndOne();
    // (50, 0) was set, and the offset (-20, 42) gives (30, 42).
    EXPECT_EQ(first->getPosition(), eng::Vec2(30, 42)) << "the offset is added to every position set";
}

TEST_F(XA8Sprites, WithoutNPOTTheFramesArePaddedToPowersOfTwo) {
    // Must come before the sprites are requested, because the texture size is settled when the
    // textures are built.
    eng::GLCapabilities::overrideNPOT(0);
    const std::string path = AddFixture("padded.xa8", "clears.xa8");
    StartPacks();
    XSprite *first = nullptr, *second = nullptr;
    XResXA8* res = ShowFramesZeroAndOne(path, first, second);
    ASSERT_NE(res, nullptr);
    // 40 and 33 both round up to 64. The content size stays 40 x 33, so the sprite draws only the
    // filled part and the padding never shows.
    for (XTexture2D* texture : {res->m_apTexIndex[0], res->m_apTexAlpha[0]}) {
        EXPECT_EQ(texture->getPixelsWide(), 64u);
        EXPECT_EQ(texture->getPixelsHigh(), 64u);
        EXPECT_EQ(texture->getContentSize().width, 40.0f);
        EXPECT_EQ(texture->getContentSize().height, 33.0f);
    }
    EXPECT_EQ(res->m_apTexIndex[1]->getPixelsWide(), 16u);
    PaletteFrame({first, second});
    // The same expectations as without padding, so padding must neither move nor stretch the
    // frames.
    ExpectFramesZeroAndOne();
}

TEST_F(XA8Sprites, AFramePastTheCountAndABrokenFileFailTheirSprites) {
    const std::string path = AddFixture("three.xa8", "frames.xa8");
    const std::string broken = AddFixture("short.xa8", "broken_short.xa8");
    StartPacks();
    // Started before the requests, so that it catches the errors logged while they are loaded and
    // delivered.
    xtest::LogCapture log;
    // The file holds frames 0 to 2. The request itself still gives a sprite, since the count is
    // known only after the file is read; the failure shows at delivery, as a sprite that never
    // becomes ready.
    XSprite* past = CanvasSprite(path, 3);
    XSprite* bad = CanvasSprite(broken, 0);
    ASSERT_TRUE(past && bad);
    FrameAfterDecode(2);
    EXPECT_FALSE(past->IsReady());
    EXPECT_FALSE(bad->IsReady());
    EXPECT_TRUE(log.contains("[ERROR]XSprite::ResHandle load res failed."));
    EXPECT_TRUE(log.contains("Open " + broken + " failed : ReadFrame[0] : 1319 != 40 * 33"));
    // The resource stays in the loader under its name after failing, so its state can be read
    // here.
    XResXA8* res = Resource(broken);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetState(), XResType::STATE_FAILED);
    EXPECT_EQ(res->m_pReader, nullptr) << "a failed load keeps nothing it read";
    EXPECT_EQ(res->m_pTexPal, nullptr);
    EXPECT_EQ(Resource(path)->m_wFrameNum, 3) << "the file itself is fine";
}

TEST_F(XA8Sprites, AFailedResourceNeverBuildsTexturesFromWhatItRead) {
    std::string bytes = xtest::XA8FixtureBytes("broken_short.xa8");
    // Taken straight from the pool, not through the loader, to set up by hand a state a finished
    // load doesn't leave: failed, but still holding a reader.
    XResXA8* res = XMemPool<XResXA8>::TakeFromPool();
    ASSERT_NE(res, nullptr);
    res->m_pReader = new XA8Reader;
    // The header of this file is good and only frame 0's plane is short, so this succeeds and
    // leaves a reader with a palette and a frame count, enough to tempt a texture build.
    ASSERT_EQ(res->m_pReader->ReadHeader(reinterpret_cast<unsigned char*>(&bytes[0]), int(bytes.size())), 1);
    res->SetState(XResType::STATE_FAILED);
    XTexture2D* alpha = nullptr;
    XTexture2D* palette = nullptr;
    int16_t x = 0, y = 0;
    // The state has to be checked before the reader is used; otherwise the palette texture would
    // be made from a file that was refused.
    EXPECT_EQ(res->Frame(0, alpha, palette, x, y), nullptr);
    EXPECT_EQ(res->m_pTexPal, nullptr);
    EXPECT_EQ(res->m_apTexIndex[0], nullptr);
    // Returned by hand, since the loader never held this resource.
    XMemPool<XResXA8>::ReleaseToPool(res, __FILE__, __LINE__);
}

TEST_F(XA8Sprites, AnIdleFrameReleasesUnshownFramesAndANewRequestDecodesAgain) {
    const std::string path = AddFixture("idle.xa8", "frames.xa8");
    StartPacks();
    XSprite *first = nullptr, *second = nullptr;
    XResXA8* res = ShowFramesZeroAndOne(path, first, second);
    ASSERT_NE(res, nullptr);
    // An idle frame with sprites still showing must release nothing.
    Frame();  // idle: both frames shown
    EXPECT_EQ(res->GetState(), XResType::STATE_DELIVERED);
    EXPECT_NE(res->m_pTexPal, nullptr);

    // Cleaning up a sprite ends its use of the frame. Release works on the whole file, so frame
    // 0's textures stay until frame 1 is dropped too.
    first->cleanup();
    Frame();
    EXPECT_EQ(res->GetState(), XResType::STATE_DELIVERED) << "frame 1 is still shown";
    second->cleanup();
    Frame();
    // Only the textures go: the resource object stays in its slot, so the pointer is still good
    // and the next request finds it by name.
    EXPECT_EQ(res->GetState(), XResType::STATE_RELEASED);
    EXPECT_EQ(res->m_pTexPal, nullptr);
    EXPECT_EQ(res->m_apTexIndex[0], nullptr);

    HoldWorker();  // so that the request is seen queued
    // A request for a released file puts the same resource back in the queue, and the second
    // sprite joins that load.
    XSprite* later = CanvasSprite(path, 0);
    XSprite* other = CanvasSprite(path, 1);
    ASSERT_TRUE(later && other);
    EXPECT_EQ(res->GetState(), XResType::STATE_QUEUED) << "decoded again";
    // Has to come before the wait below, since a held worker would never finish the decode waited
    // for.
    ResumeWorker();
    FrameAfterDecode();
    ASSERT_TRUE(later->IsReady());
    EXPECT_EQ(later->getTexture(), res->m_apTexIndex[0]);
    PaletteFrame({later, other});
    // The picture is checked again, so the second decode must fill the new textures with the right
    // pixels, not just create them.
    ExpectFramesZeroAndOne();
}

}  // namespace

// Decoded images uploaded in each pixel format, read back from the headless GL;
// refills in place and the texture counters.
#include <gtest/gtest.h>

#include <vector>

#include "GLTestView.h"
#include "ImageFixtures.h"
#include "engine/gl/GLStateCache.h"
#include "engine/io/Image.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"
#include "support/LogCapture.h"

namespace {

using Format = eng::Texture2D::PixelFormat;
using xtest::Bytes;

// Opaque black adds nothing to a premultiplied blend, so a pixel read back over it shows the
// texture's own contribution.
const eng::Color4B kBlack(0, 0, 0, 255);

// An image whose fields the test writes, as the game's own images do.
class RawImage : public eng::Image {
public:
    // Nothing here checks that size, bits, alpha and mark agree with the data, and the refusal
    // test depends on that. If the allocation fails, the fields keep what the base class gave
    // them. Premultiplication follows the alpha flag, so colours passed with alpha must already be
    // multiplied by it.
    RawImage(uint16_t width, uint16_t height, int bits, bool alpha, uint8_t mark, const Bytes& data) {
        if (!allocateData(data.size())) return;
        std::copy(data.begin(), data.end(), m_pData);
        m_wWidth = width;
        m_wHeight = height;
        m_nBitsPerComponent = bits;
        m_bHasAlpha = alpha;
        m_bPreMulti = alpha;
        m_byPixelFormat = mark;
    }
};

// Each value holds red in its top four bits, then green, blue and alpha: 0xF80C is 15, 8, 0, 12.
// The values are written as whole 16-bit units, so their bytes lie in the machine's own order, as
// GL reads packed pixels.
Bytes rgba4444(std::initializer_list<uint16_t> values) {
    Bytes out(values.size() * 2);
    auto* at = reinterpret_cast<uint16_t*>(out.data());
    for (uint16_t value : values) *at++ = value;
    return out;
}

class TextureFormatTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests may use the context
    // without asking again.
    void SetUp() override { ASSERT_TRUE(m_gl.ok()); }
    // The default format is static and outlives the fixture. Without this reset, a test that sets
    // it would change how later tests upload images with alpha.
    void TearDown() override { eng::Texture2D::setDefaultAlphaPixelFormat(Format::RGBA8888); }

    // The assertion needs a void function, and on failure it leaves only this helper: the calling
    // test is marked failed but runs on.
    static void decode(eng::Image& image, const Bytes& png) {
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    }

    // Rows from the top: orange, green / blue, white at half alpha.
    static Bytes quartersPng() {
        return xtest::encodeRgbaPng(2, 2, {255, 128, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    }

    // The texture over (10, 10)-(30, 30) on black; the centre of each quarter:
    // upper left, upper right, lower left, lower right.
    std::vector<eng::Color4B> quarters(eng::Texture2D& texture) {
        // Nearest sampling keeps each quarter flat. Pixel 15 has its centre at 15.5, which is 5.5
        // / 20 x 2 = 0.55 texels into the image. Linear filtering would mix in about 5% of the
        // neighbour there, up to 13 of 255, far beyond the tolerance of 2.
        texture.setAliasTexParameters();
        m_gl.clear(kBlack);
        texture.drawInRect(eng::Rect(10, 10, 20, 20));
        // GL's y runs upwards, so the image's top row is read at y 25 and its bottom row at y 15.
        return {m_gl.pixel(15, 25), m_gl.pixel(25, 25), m_gl.pixel(15, 15), m_gl.pixel(25, 15)};
    }

    // The expected colours come in the order quarters() returns them, and there may be at most
    // four. The index printed after the label tells which quarter was wrong.
    void expectQuarters(eng::Texture2D& texture, const std::vector<eng::Color4B>& expected, const char* what) {
        const std::vector<eng::Color4B> actual = quarters(texture);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(xtest::rgbNear(actual[i], expected[i], 2)) << what << i;
    }

    // The context is a member, so textures local to a test body are destroyed while it still
    // exists.
    xtest::GLTestView m_gl{64, 64};
};

// The image is decoded once and uploaded under each default in turn, which shows that the choice
// is made at upload and not at decoding.
TEST_F(TextureFormatTest, TheDefaultFormatDecidesHowImagesWithAlphaUpload) {
    const eng::Color4B white(255, 255, 255, 255);
    const struct {
        const char* name;
        Format format;
        // The upload size of 2 x 2 pixels, at 4, 2, 3 or 1 bytes each.
        unsigned bytes;
        std::vector<eng::Color4B> shown;
    } cases[] = {
        // The half-transparent white is premultiplied: 128 over black.
        {"RGBA8888", Format::RGBA8888, 16,
         {eng::Color4B(255, 128, 0, 255), eng::Color4B(0, 255, 0, 255), eng::Color4B(0, 0, 255, 255),
          eng::Color4B(128, 128, 128, 255)}},
        // Four bits a channel: 128 becomes 8, shown as 136.
        {"RGBA4444", Format::RGBA4444, 8,
         {eng::Color4B(255, 136, 0, 255), eng::Color4B(0, 255, 0, 255), eng::Color4B(0, 0, 255, 255),
          eng::Color4B(136, 136, 136, 255)}},
        {"RGB888", Format::RGB888, 12,
         {eng::Color4B(255, 128, 0, 255), eng::Color4B(0, 255, 0, 255), eng::Color4B(0, 0, 255, 255),
          eng::Color4B(128, 128, 128, 255)}},
        // Coverage only: white where opaque, half white where half.
        {"A8", Format::A8, 4, {white, white, white, eng::Color4B(128, 128, 128, 255)}},
    };
    eng::Image image;
    decode(image, quartersPng());
    for (const auto& c : cases) {
        eng::Texture2D::setDefaultAlphaPixelFormat(c.format);
        EXPECT_EQ(eng::Texture2D::defaultAlphaPixelFormat(), c.format);
        eng::Texture2D texture;
        ASSERT_TRUE(texture.initWithImage(&image)) << c.name;
        EXPECT_EQ(texture.getPixelFormat(), c.format) << c.name;
        EXPECT_EQ(texture.getUploadedBytes(), c.bytes) << c.name;
        EXPECT_EQ(texture.getContentSize(), eng::Size(2, 2)) << c.name;
        // RGB888 drops the alpha, but its colours were multiplied by it beforehand: the
        // half-transparent white still shows as 128, and the texture still reports premultiplied.
        // A8 holds no colour that could be premultiplied.
        EXPECT_EQ(texture.hasPremultipliedAlpha(), c.format != Format::A8) << c.name;
        expectQuarters(texture, c.shown, c.name);
    }
    xtest::LogCapture log;
    // The loop's last case left A8 as the default, so finding A8 afterwards shows that the refused
    // value changed nothing. Reordering the cases changes the format expected here.
    eng::Texture2D::setDefaultAlphaPixelFormat(static_cast<Format>(5));
    EXPECT_EQ(eng::Texture2D::defaultAlphaPixelFormat(), Format::A8);
    EXPECT_TRUE(log.contains("cannot be the default"));
}

TEST_F(TextureFormatTest, OpaqueImagesUploadAsRgb888WhateverTheDefault) {
    // A default that differs from the expected result in size too: as RGBA4444 the two pixels
    // would take 4 bytes, not 6.
    eng::Texture2D::setDefaultAlphaPixelFormat(Format::RGBA4444);
    xtest::PngSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.samples = {255, 128, 0, 10, 20, 30};
    eng::Image image;
    decode(image, xtest::encodePng(spec));
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&image));
    EXPECT_EQ(texture.getPixelFormat(), Format::RGB888);
    EXPECT_EQ(texture.getUploadedBytes(), 6u);
    EXPECT_FALSE(texture.hasPremultipliedAlpha());
    texture.setAliasTexParameters();
    m_gl.clear(kBlack);
    // Each of the two texels covers 10 x 10 pixels, so x 5 and x 15 fall well inside the first and
    // the second.
    texture.drawInRect(eng::Rect(0, 0, 20, 10));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(5, 5), eng::Color4B(255, 128, 0, 255)));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(15, 5), eng::Color4B(10, 20, 30, 255)));
}

TEST_F(TextureFormatTest, DataMarkedRgba4444UploadsUnchanged) {
    // Converted to the default it would lose its alpha; marked 6 it does not.
    eng::Texture2D::setDefaultAlphaPixelFormat(Format::RGB888);
    // Orange (255, 128, 0) at alpha 200 is 0xF80C; opaque green 0x0F0F.
    RawImage image(2, 1, 4, true, eng::Image::kPixelFormatRGBA4444, rgba4444({0xF80C, 0x0F0F}));
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&image));
    EXPECT_EQ(texture.getPixelFormat(), Format::RGBA4444);
    // Two pixels of 2 bytes; a conversion to the RGB888 default would have made it 6.
    EXPECT_EQ(texture.getUploadedBytes(), 4u);
    EXPECT_TRUE(texture.hasPremultipliedAlpha());
    texture.setAliasTexParameters();
    // Over blue: premultiplied colour plus blue times (1 - 12/15).
    m_gl.clear(eng::Color4B(0, 0, 255, 255));
    texture.drawInRect(eng::Rect(0, 0, 20, 10));
    // Four bits widen by a factor of 17: red 15 gives 255 and green 8 gives 136. The blue is all
    // background, 255 x 3 / 15 = 51. A texture that had lost its alpha would show no blue.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(5, 5), eng::Color4B(255, 136, 51, 255), 2));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(15, 5), eng::Color4B(0, 255, 0, 255)));
}

TEST_F(TextureFormatTest, ImagesThatDoNotDescribeTheirDataAreRefused) {
    const Bytes four = rgba4444({0xF80C, 0x0F0F});
    const struct {
        const char* name;
        // The cases with pixel data each break one rule. At 16 bits a pixel, 2 x 1 does fit the
        // four bytes, so only the bit count is wrong; 3 x 1 would need six. The unknown mark comes
        // with data that fits 32-bit pixels, and one RGB pixel needs three bytes, not four.
        RawImage image;
    } cases[] = {
        {"4444 mark with 8 bits", RawImage(2, 1, 8, true, eng::Image::kPixelFormatRGBA4444, four)},
        {"4444 data too short", RawImage(3, 1, 4, true, eng::Image::kPixelFormatRGBA4444, four)},
        {"unknown mark", RawImage(1, 1, 8, true, 7, {1, 2, 3, 4})},
        {"RGB data too long", RawImage(1, 1, 8, false, eng::Image::kPixelFormatDefault, {1, 2, 3, 4})},
        {"empty", RawImage(1, 1, 8, false, eng::Image::kPixelFormatDefault, {})},
    };
    eng::Image good;
    decode(good, quartersPng());
    for (const auto& c : cases) {
        eng::Texture2D texture;
        // A good upload comes first, so that the zero name and byte count below prove that a
        // refusal empties the texture and does not keep the old picture.
        ASSERT_TRUE(texture.initWithImage(&good));
        // A new capture for each case, so a message logged for an earlier image cannot satisfy the
        // check.
        xtest::LogCapture log;
        EXPECT_FALSE(texture.initWithImage(&c.image)) << c.name;
        EXPECT_TRUE(log.contains("Texture2D: the image is empty")) << c.name;
        EXPECT_EQ(texture.getName(), 0u) << c.name;
        EXPECT_EQ(texture.getUploadedBytes(), 0u) << c.name;
    }
    eng::Texture2D texture;
    EXPECT_FALSE(texture.initWithImage(nullptr));
}

TEST_F(TextureFormatTest, RefillInPlaceKeepsTheObjectEveryHolderPointsAt) {
    eng::Image red;
    // The PNG has an alpha channel, though every pixel is opaque, so the upload takes the default
    // RGBA8888: 16 bytes for red, 32 for the 4 x 2 blue.
    decode(red, xtest::encodeRgbaPng(2, 2, xtest::solid(2, 2, {255, 0, 0, 255})));
    eng::Image blue;
    decode(blue, xtest::encodeRgbaPng(4, 2, xtest::solid(4, 2, {0, 0, 255, 255})));
    auto* texture = new eng::Texture2D();
    ASSERT_TRUE(texture->initWithImage(&red));
    eng::TextureCache cache;
    cache.addTexture("pics/refill.png", texture);
    // From here the pointer is borrowed: it stays valid only as long as the cache keeps its entry.
    texture->release();  // the cache's reference is left
    const uint32_t bytesBefore = eng::RenderStats::getTextureBytes();

    ASSERT_TRUE(texture->initWithImage(&blue));
    EXPECT_EQ(cache.textureForKey("pics/refill.png"), texture);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    EXPECT_EQ(texture->getContentSize(), eng::Size(4, 2));
    // The refill must take off the old 16 bytes as it adds the new 32; counting only the upload
    // would leave the total 16 too high.
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytesBefore + 32 - 16);
    expectQuarters(*texture, std::vector<eng::Color4B>(4, eng::Color4B(0, 0, 255, 255)), "refilled ");

    // After a context loss the old name is another context's: forgotten, not deleted.
    const GLuint lostName = texture->getName();
    eng::Texture2D::contextLost();
    ASSERT_TRUE(texture->initWithImage(&red));
    // GL answers true only for a texture name that has not been deleted. The context was not
    // really lost, so the old name can still be asked about.
    EXPECT_TRUE(glIsTexture(lostName));
    EXPECT_NE(texture->getName(), lostName);
    // The 32 bytes of the forgotten texture leave the count although GL was never told to delete
    // it.
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytesBefore);
    expectQuarters(*texture, std::vector<eng::Color4B>(4, eng::Color4B(255, 0, 0, 255)), "after the loss ");
    eng::GLStateCache::deleteTexture(lostName);  // this test's context is the same one
}

TEST_F(TextureFormatTest, CountersFollowUploadsRefillsDeletionsAndDraws) {
    eng::Image image;
    decode(image, quartersPng());
    const uint32_t start = eng::RenderStats::getTextureBytes();
    // Taking the count also resets it, which discards uploads made before this point.
    eng::RenderStats::takeUploadBytes();

    auto* first = new eng::Texture2D();
    ASSERT_TRUE(first->initWithImage(&image));  // 2 x 2 x 4
    // Only uploads from here on are affected; the first texture keeps its 16 bytes.
    eng::Texture2D::setDefaultAlphaPixelFormat(Format::RGBA4444);
    auto* second = new eng::Texture2D();
    ASSERT_TRUE(second->initWithImage(&image));  // 2 x 2 x 2
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), start + 24);
    EXPECT_EQ(eng::RenderStats::takeUploadBytes(), 24u);
    EXPECT_EQ(eng::RenderStats::getUploadBytes(), 0u);

    // Null data reserves storage without filling it, and it counts in full: 4 x 4 x 3 = 48
    // replaces the first texture's 16, beside the second's 8.
    ASSERT_TRUE(first->initWithData(nullptr, Format::RGB888, 4, 4, eng::Size(4, 4)));
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), start + 48 + 8);
    // The last reference goes, and the destructor takes the texture's 8 bytes off the total.
    second->release();
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), start + 48);
    EXPECT_FALSE(first->initWithData(nullptr, Format::RGB888, 0, 4, eng::Size(4, 4)));  // refused: emptied
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), start);
    EXPECT_EQ(first->getUploadedBytes(), 0u);

    const uint32_t draws = eng::RenderStats::getDrawCalls();
    first->drawInRect(eng::Rect(0, 0, 8, 8));  // empty: nothing drawn, nothing counted
    EXPECT_EQ(eng::RenderStats::getDrawCalls(), draws);
    ASSERT_TRUE(first->initWithImage(&image));
    // Clears the bytes of the image upload just made, so that what is counted below can only come
    // from the draw.
    eng::RenderStats::takeUploadBytes();
    first->drawInRect(eng::Rect(0, 0, 8, 8));
    // The draw count is read only after a flush, since a quad may be held back to be joined with
    // others.
    eng::GLStateCache::flush();
    EXPECT_EQ(eng::RenderStats::getDrawCalls(), draws + 1);
    EXPECT_GT(eng::RenderStats::getUploadBytes(), 0u);
    first->release();
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), start);
}

}  // namespace

// Textures from memory, drawn as quads and read back.
#include <gtest/gtest.h>

#include <vector>

#include "GLTestView.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/Texture2D.h"
#include "support/LogCapture.h"

namespace {

using Format = eng::Texture2D::PixelFormat;

// The opaque clear colour, which also stands for "nothing was drawn here" in the checks.
const eng::Color4B kBlack(0, 0, 0, 255);

class TextureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_gl.ok()); }

    // The texture drawn over (10, 10)-(30, 30) of the 64 x 64 frame; the pixel at
    // the centre of each quarter, upper left, upper right, lower left, lower right.
    std::vector<eng::Color4B> quarters(const eng::Texture2D& texture, const eng::Color4B& tint = eng::Color4B()) {
        m_gl.clear(kBlack);
        texture.drawInRect(eng::Rect(10, 10, 20, 20), tint);
        m_gl->swapBuffers();
        // Frame y grows upwards, so the upper quarters are read at y = 25. The rectangle spans 10
        // to 30 and splits at 20, which puts the centres of the quarters at 15 and 25.
        return {m_gl.pixel(15, 25), m_gl.pixel(25, 25), m_gl.pixel(15, 15), m_gl.pixel(25, 15)};
    }

    void expectQuarters(const std::vector<eng::Color4B>& actual, const std::vector<eng::Color4B>& expected) {
        // A failed ASSERT leaves this helper only, not the calling test, but it does so before the
        // loop could index past the shorter list. The tolerance of 2 a channel allows for rounding
        // in blending.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_TRUE(xtest::rgbNear(actual[i], expected[i], 2)) << i;
    }

    xtest::GLTestView m_gl{64, 64};
};

TEST_F(TextureTest, SmallRgbaTextureLandsInItsRectangleTopRowUp) {
    // Rows from the top: red, green / blue, white.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels, Format::RGBA8888, 2, 2, eng::Size(2, 2)));
    // Nearest sampling keeps each texel a flat block of 10 x 10 pixels instead of a gradient
    // between neighbours.
    texture.setAliasTexParameters();
    EXPECT_EQ(texture.getPixelsWide(), 2u);
    EXPECT_EQ(texture.getContentSize(), eng::Size(2, 2));
    expectQuarters(quarters(texture), {eng::Color4B(255, 0, 0, 255), eng::Color4B(0, 255, 0, 255),
                                       eng::Color4B(0, 0, 255, 255), eng::Color4B(255, 255, 255, 255)});
    // Nothing outside the rectangle.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(9, 20), kBlack));
    // The rectangle covers pixels 10 to 29 on both axes, so 9 and 30 are the first ones outside
    // it.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 20), kBlack));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(20, 30), kBlack));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(20, 9), kBlack));
    // Each of the four texels lights at least one channel, so the count is the full area: 20 x 20
    // = 400.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const eng::Color4B& c) { return c.r || c.g || c.b; }), 400);
}

TEST_F(TextureTest, ThreeByteRowsOfOddWidthUploadUnpadded) {
    // 3 x 2 RGB: a row of 9 bytes, so rows are not 4-byte aligned.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 0, 255, 0,  //
                                    0, 0, 255, 0, 0, 255, 0, 255, 0};
    eng::Texture2D texture;
    // With GL's default unpack alignment of 4, the second row would be read from byte 12 instead
    // of byte 9, and its third texel from bytes 18 to 20, past the end of the 18-byte array. The
    // lower right check at (25, 5) looks at that texel.
    ASSERT_TRUE(texture.initWithData(pixels, Format::RGB888, 3, 2, eng::Size(3, 2)));
    texture.setAliasTexParameters();
    m_gl.clear(kBlack);
    // Each texel becomes 10 x 10 pixels, so the columns have their centres at x = 5, 15 and 25 and
    // the rows at y = 15 (first) and y = 5 (second).
    texture.drawInRect(eng::Rect(0, 0, 30, 20));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(5, 15), eng::Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(25, 15), eng::Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(5, 5), eng::Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(25, 5), eng::Color4B(0, 255, 0, 255)));
}

TEST_F(TextureTest, AlphaTextureShowsTheTintWithTheTexelsCoverage) {
    const unsigned char coverage[] = {255, 0, 128, 255};
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithData(coverage, Format::A8, 2, 2, eng::Size(2, 2)));
    texture.setAliasTexParameters();
    // The tint is scaled by coverage over black: at 128 of 255 the channel 255 gives 128 and 153
    // gives about 77. Zero coverage leaves the background.
    expectQuarters(quarters(texture, eng::Color4B(255, 255, 153, 255)),
                   {eng::Color4B(255, 255, 153, 255), kBlack, eng::Color4B(128, 128, 77, 255),
                    eng::Color4B(255, 255, 153, 255)});
    // Half the opacity: half the light, edges included.
    expectQuarters(quarters(texture, eng::Color4B(255, 255, 153, 128)),
                   {eng::Color4B(128, 128, 77, 255), kBlack, eng::Color4B(64, 64, 38, 255),
                    eng::Color4B(128, 128, 77, 255)});
}

TEST_F(TextureTest, BlendingFollowsPremultipliedAlpha) {
    // Half-transparent red: straight (255, 0, 0, 128), premultiplied (128, 0, 0, 128).
    const unsigned char straight[] = {255, 0, 0, 128};
    const unsigned char premultiplied[] = {128, 0, 0, 128};
    eng::Texture2D texture;
    // Without the premultiplied flag the colour is weighted by alpha when drawn: red 255 x 128 /
    // 255 = 128, and the blue behind keeps 127 / 255 of its 200, about 100.
    ASSERT_TRUE(texture.initWithData(straight, Format::RGBA8888, 1, 1, eng::Size(1, 1)));
    m_gl.clear(eng::Color4B(0, 0, 200, 255));
    texture.drawInRect(eng::Rect(0, 0, 8, 8));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), eng::Color4B(128, 0, 100, 255), 2));

    ASSERT_TRUE(texture.initWithData(premultiplied, Format::RGBA8888, 1, 1, eng::Size(1, 1)));
    // With the flag set, the stored red of 128 is added as it is. Weighting it by alpha a second
    // time would give about 64. The result must equal that of the straight pixel above.
    texture.setPremultipliedAlpha(true);
    // Cleared again, because otherwise the second draw would blend over the result of the first.
    m_gl.clear(eng::Color4B(0, 0, 200, 255));
    texture.drawInRect(eng::Rect(0, 0, 8, 8));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), eng::Color4B(128, 0, 100, 255), 2));
}

TEST_F(TextureTest, ContentSmallerThanThePixelsShowsOnlyTheContent) {
    // 4 x 4 pixels whose upper-left 2 x 2 is the content (green); the rest red.
    std::vector<unsigned char> pixels(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Row 0 is the top of the picture. Blue is never written and stays 0 from the vector's
            // initialisation, so the pixels are pure green or pure red.
            unsigned char* p = &pixels[size_t(y * 4 + x) * 4];
            const bool content = x < 2 && y < 2;
            p[0] = content ? 0 : 255;
            p[1] = content ? 255 : 0;
            p[3] = 255;
        }
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels.data(), Format::RGBA8888, 4, 4, eng::Size(2, 2)));
    texture.setAliasTexParameters();
    // The texture coordinates end where the content does: 2 of 4 pixels is 0.5 on each axis.
    EXPECT_FLOAT_EQ(texture.getMaxS(), 0.5f);
    EXPECT_FLOAT_EQ(texture.getMaxT(), 0.5f);
    m_gl.clear(kBlack);
    texture.drawAtPoint(eng::Vec2(20, 20));  // the content size: 2 x 2 units
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const eng::Color4B& c) { return c.g > 200 && c.r < 50; }), 4);
    // The background is black, so red could come only from texels outside the content, by sampling
    // too far or by squeezing all 4 x 4 pixels into the quad.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const eng::Color4B& c) { return c.r > 50; }), 0);
}

TEST_F(TextureTest, DrawingFollowsTheModelView) {
    const unsigned char white[] = {255, 255, 255, 255};
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithData(white, Format::RGBA8888, 1, 1, eng::Size(1, 1)));
    m_gl.clear(kBlack);
    // The push and pop confine the translation to this one draw; a matrix left on the shared stack
    // would shift whatever is drawn later.
    eng::MatrixStack::modelView().push();
    eng::MatrixStack::modelView().multiply(eng::Mat4::translation(40, 30, 0));
    texture.drawInRect(eng::Rect(0, 0, 4, 4));
    eng::MatrixStack::modelView().pop();
    EXPECT_EQ(m_gl.countPixels(40, 30, 44, 34, [](const eng::Color4B& c) { return c.r == 255; }), 16);
    // The same 16 pixels (4 x 4) over the whole frame show that nothing was drawn at the
    // untranslated place.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const eng::Color4B& c) { return c.r == 255; }), 16);
}

TEST_F(TextureTest, BadSizesAreRefusedAndLeaveTheTextureEmpty) {
    const unsigned char pixel[] = {1, 2, 3, 4};
    eng::Texture2D texture;
    // The texture starts out valid, so the checks in the loop show that a refused init also gives
    // up what was there before.
    ASSERT_TRUE(texture.initWithData(pixel, Format::RGBA8888, 1, 1, eng::Size(1, 1)));
    // One side is empty and the other is 1,048,576 pixels, too wide to be accepted. Each must be
    // refused with its own log line, hence a new capture in each round.
    for (unsigned side : {0u, 1u << 20}) {
        xtest::LogCapture log;
        EXPECT_FALSE(texture.initWithData(nullptr, Format::RGBA8888, side, 1, eng::Size(1, 1))) << side;
        EXPECT_TRUE(log.contains("Texture2D: a ")) << side;
        // GL uses name 0 for no texture.
        EXPECT_EQ(texture.getName(), 0u);
        EXPECT_EQ(texture.getPixelsWide(), 0u);
    }
    m_gl.clear(kBlack);
    texture.drawInRect(eng::Rect(0, 0, 64, 64));  // an empty texture draws nothing
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kBlack));
    EXPECT_EQ(eng::Texture2D::bitsPerPixel(Format::RGBA8888), 32u);
    EXPECT_EQ(eng::Texture2D::bitsPerPixel(Format::RGB888), 24u);
    EXPECT_EQ(eng::Texture2D::bitsPerPixel(Format::A8), 8u);
}

TEST_F(TextureTest, FramebufferCopyLandsAtTheTextureOriginWithGLsRowOrder) {
    const eng::Color4B red(255, 0, 0, 255), green(0, 255, 0, 255);
    struct Case {
        int x, y;
        std::vector<eng::Color4B> quarters;  // as drawn: upper left, upper right, lower left, lower right
    };
    // The frame's bottom row becomes the texture's first row, which draws on top.
    const Case cases[] = {{0, 0, {red, kBlack, kBlack, green}}, {16, 16, {green, kBlack, kBlack, kBlack}}};
    // The clear in each round matters: the second case copies (16, 16)-(48, 48), which overlaps
    // the area where the first case drew its texture back.
    for (const Case& c : cases) {
        // Frame: red lower left, green above it to the right, in (0, 0)-(32, 32).
        m_gl.clear(kBlack);
        eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(16, 16), eng::Color4F(1, 0, 0, 1));
        eng::DrawPrimitives::drawSolidRect(eng::Vec2(16, 16), eng::Vec2(32, 32), eng::Color4F(0, 1, 0, 1));
        eng::Texture2D texture;
        // Null data gives storage without pixels. Only 32 x 32 of the 64 x 64 is content, so the
        // copy fills exactly the part that is drawn.
        ASSERT_TRUE(texture.initWithData(nullptr, Format::RGBA8888, 64, 64, eng::Size(32, 32)));
        texture.setAliasTexParameters();
        texture.copyFromFramebuffer(c.x, c.y, 32, 32);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Drawn back at 1 unit a pixel over (32, 0)-(64, 32), right of the source.
        texture.drawInRect(eng::Rect(32, 0, 32, 32));
        // The quarters of this rectangle have their centres at x = 40 and 56, y = 8 and 24. In the
        // first case the red from the lower left shows upper left and the green from the upper
        // right shows lower right. In the second the green square lies at the copy's lower left
        // and shows upper left.
        const std::vector<eng::Color4B> actual = {m_gl.pixel(40, 24), m_gl.pixel(56, 24), m_gl.pixel(40, 8),
                                                  m_gl.pixel(56, 8)};
        expectQuarters(actual, c.quarters);
    }
}

}  // namespace

// Sprites alone: the quad, texture rectangles (rotated and trimmed frames too),
// flips, colour, opacity, blending and programs, drawn and read back.
#include <gtest/gtest.h>

#include <string>

#include "FakePacks.h"
#include "ImageFixtures.h"
#include "SpriteFixtures.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Shaders.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/gl/TextureCache.h"
#include "support/LogCapture.h"

namespace {

using eng::Color4B;
using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::Vec2;
using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;
using xtest::kWhite;
using xtest::Owned;

class SpriteTest : public xtest::SpriteGLTest {
protected:
    // A sprite the test owns, scaled by 10 and centred on (32, 32).
    Owned<Sprite> placed(eng::Texture2D* texture, const Rect& rect, bool rotated = false) {
        Owned<Sprite> sprite(new Sprite());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns a sprite.
        EXPECT_TRUE(sprite->initWithTexture(texture, rect, rotated));
        // Ten pixels per texel: a 2 x 2 texture covers x and y 22 to 41, which leaves each texel a
        // wide inside to sample away from its edges.
        sprite->setScale(10.0f);
        sprite->setPosition(32.0f, 32.0f);
        return sprite;
    }

    // The target is cleared to black first, so a count of coloured pixels sees this sprite and
    // nothing drawn before it.
    void drawAlone(Sprite& sprite) {
        m_gl.clear(kBlack);
        sprite.visit();
        eng::GLStateCache::flush();
    }
};

// Position is in node space with y upwards, while t grows downwards from the texture's first row.
// A bottom vertex therefore carries the larger t, unless the frame is rotated or flipped.
void expectVertex(const eng::V3F_C4B_T2F& v, float x, float y, float u, float t) {
    EXPECT_FLOAT_EQ(v.vertices.x, x);
    EXPECT_FLOAT_EQ(v.vertices.y, y);
    EXPECT_FLOAT_EQ(v.texCoords.u, u);
    EXPECT_FLOAT_EQ(v.texCoords.v, t);
}

TEST_F(SpriteTest, QuadCoversTheTextureAroundTheAnchorInOneDrawCall) {
    Owned<eng::Texture2D> texture = xtest::quadrantTexture();
    Owned<Sprite> sprite = placed(texture.get(), Rect(0, 0, 2, 2));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Node space; the texture's first row is its top (v = 0).
    const eng::V3F_C4B_T2F_Quad& quad = sprite->getQuad();
    expectVertex(quad.bl, 0, 0, 0, 1);
    expectVertex(quad.br, 2, 0, 1, 1);
    expectVertex(quad.tl, 0, 2, 0, 0);
    expectVertex(quad.tr, 2, 2, 1, 0);

    // The counter keeps running across draws, so only the difference between two readings says
    // what this sprite cost.
    const uint32_t calls = eng::RenderStats::getDrawCalls();
    drawAlone(*sprite);
    EXPECT_EQ(eng::RenderStats::getDrawCalls() - calls, 1u);
    // The colours run top left, top right, bottom left, bottom right, which is also the order of
    // the texels in the texture.
    expectColors(quarters(32, 32, 20), {kRed, kGreen, kBlue, kWhite});
    // 20 x 20 pixels from (22, 22), nothing beyond.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& c) { return c.r || c.g || c.b; }), 400);
    // The last covered column is 41, so 21 and 42 are the nearest columns outside on either side.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(21, 30), kBlack));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(42, 30), kBlack));
}

TEST_F(SpriteTest, FlipsMirrorTheTextureInPlace) {
    struct Case {
        bool flipX, flipY;
        std::vector<Color4B> quarters;
    };
    // A flip in X swaps the colours within each row, a flip in Y swaps the two rows, and both
    // together reverse the list. One sprite goes through all cases in turn, so the third also
    // checks that flipX can be switched off again.
    const Case cases[] = {
        {false, false, {kRed, kGreen, kBlue, kWhite}},
        {true, false, {kGreen, kRed, kWhite, kBlue}},
        {false, true, {kBlue, kWhite, kRed, kGreen}},
        {true, true, {kWhite, kBlue, kGreen, kRed}},
    };
    Owned<eng::Texture2D> texture = xtest::quadrantTexture();
    Owned<Sprite> sprite = placed(texture.get(), Rect(0, 0, 2, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        drawAlone(*sprite);
        expectColors(quarters(32, 32, 20), c.quarters);
        // Flipping works on the texture coordinates; if the vertices were swapped instead, the
        // bottom left corner would move to x = 2.
        EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 0.0f);  // the quad stays
    }
}

TEST_F(SpriteTest, TextureRectShowsOnlyItsPart) {
    Owned<eng::Texture2D> texture = xtest::quadrantTexture();
    Owned<Sprite> sprite = placed(texture.get(), Rect(0, 0, 2, 2));
    sprite->setTextureRect(Rect(1, 0, 1, 1));  // the green texel
    EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
    // Texel column 1 of 2 gives u from 0.5 to 1, and row 0 of 2 gives v from 0 to 0.5, with the
    // larger v at the bottom.
    expectVertex(sprite->getQuad().bl, 0, 0, 0.5f, 0.5f);
    expectVertex(sprite->getQuad().tr, 1, 1, 1.0f, 0.0f);
    drawAlone(*sprite);
    // The content shrank to 1 x 1, so the scale of 10 leaves 10 x 10 pixels, still centred on (32,
    // 32).
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& c) { return c.g > 200 && c.r < 50 && c.b < 50; }),
              100);
    // Exact zeros: not even the edge pixels may mix in the red, blue or white neighbours.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& c) { return c.r || c.b; }), 0);
}

TEST_F(SpriteTest, RotatedRectIsTurnedBackUpright) {
    // A 2 x 1 picture (red left, green right) stored turned a quarter clockwise
    // in column 1: red on top, green below. Column 0 is filler.
    Owned<eng::Texture2D> texture = xtest::makeTexture(2, 2, {kBlue, kRed, kBlue, kGreen});
    // The rectangle gives the picture's upright size, 2 x 1. Since it is stored turned, it takes
    // up 1 x 2 texels: x from 1 to 2 and y from 0 to 2.
    Owned<Sprite> sprite = placed(texture.get(), Rect(1, 0, 2, 1), true);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(2, 1));
    // Turned clockwise, the picture's left edge lies at the top of the texture and its bottom edge
    // on the left. So the bottom left corner reads (0.5, 0), and going right along the picture
    // raises v instead of u.
    expectVertex(sprite->getQuad().bl, 0, 0, 0.5f, 0.0f);
    expectVertex(sprite->getQuad().br, 2, 0, 0.5f, 1.0f);
    expectVertex(sprite->getQuad().tl, 0, 1, 1.0f, 0.0f);
    expectVertex(sprite->getQuad().tr, 2, 1, 1.0f, 1.0f);
    drawAlone(*sprite);  // 20 x 10 around (32, 32)
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(26, 32), kRed));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(38, 32), kGreen));
    // Blue exists only in the filler column, so a single blue pixel would mean that the wrong
    // column was read.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& c) { return c.b > 0; }), 0);

    // The flip applies to the upright picture: left and right change places, although in the
    // texture that is the v direction.
    sprite->setFlipX(true);
    drawAlone(*sprite);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(26, 32), kGreen));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(38, 32), kRed));
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheSourceSize) {
    Owned<eng::Texture2D> texture = xtest::makeTexture(4, 4, std::vector<Color4B>(16, kWhite));
    Owned<eng::SpriteFrame> frame(new eng::SpriteFrame());
    // A 4 x 4 piece of a picture that was 10 x 8 before its empty border was cut off; the piece's
    // centre lay 1 right of and 1 below the picture's centre.
    ASSERT_TRUE(frame->initWithTexture(texture.get(), Rect(0, 0, 4, 4), false, Vec2(1, -1), Size(10, 8)));
    Owned<Sprite> sprite(new Sprite());
    ASSERT_TRUE(sprite->initWithSpriteFrame(frame.get()));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 8));
    // Centre offset (1, -1) plus half of (10 - 4, 8 - 4).
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(4, 1));
    // The quad covers only the trimmed piece, from (4, 1) to (8, 5) inside the 10 x 8 content.
    expectVertex(sprite->getQuad().bl, 4, 1, 0, 1);
    expectVertex(sprite->getQuad().tr, 8, 5, 1, 0);
    sprite->setFlipX(true);  // the offset mirrors with the picture
    // Only the centre offset changes sign: -1 + (10 - 4) / 2 = 2. The y part stays at 1.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(2, 1));

    sprite->setFlipX(false);
    sprite->setPosition(32.0f, 32.0f);  // the 10 x 8 content centred: from (27, 28)
    drawAlone(*sprite);
    // No scale is set here, so the 4 x 4 piece covers 16 pixels.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& c) { return c.r > 200; }), 16);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(27 + 4, 28 + 1), kWhite));
    // One pixel left of the piece is the trimmed border: it belongs to the content but nothing is
    // drawn there.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(27 + 3, 28 + 1), kBlack));
}

TEST_F(SpriteTest, ColourOpacityAndBlendingFollowTheTexture) {
    // A blue that no tint supplies on its own, so the result shows how much of the background came
    // through.
    const Color4B background(0, 0, 200, 255);
    struct Case {
        const char* what;
        bool premultiplied;
        eng::Color3B color;
        uint8_t opacity;
        bool additive;
        Color4B expected;
    };
    // Half opaque white has an alpha of 128 / 255, about 0.502. Red and green become 128, and blue
    // becomes 128 + 200 * 0.498, about 228. Straight and premultiplied textures must agree on
    // this. The additive case sums the channels: red 255 from the sprite, blue 200 from the
    // background.
    const Case cases[] = {
        {"tinted red", false, eng::Color3B(255, 0, 0), 255, false, Color4B(255, 0, 0, 255)},
        {"half opaque, straight alpha", false, eng::Color3B(), 128, false, Color4B(128, 128, 228, 255)},
        {"half opaque, premultiplied", true, eng::Color3B(), 128, false, Color4B(128, 128, 228, 255)},
        {"additive red", false, eng::Color3B(255, 0, 0), 255, true, Color4B(255, 0, 200, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owned<eng::Texture2D> texture = xtest::makeTexture(1, 1, {kWhite}, c.premultiplied);
        Owned<Sprite> sprite = placed(texture.get(), Rect(0, 0, 1, 1));
        // The sprite picks its blend function from the texture when it is initialised, so this is
        // checked before the additive case replaces it.
        EXPECT_EQ(sprite->getBlendFunc(),
                  c.premultiplied ? eng::kBlendFuncAlphaPremultiplied : eng::kBlendFuncAlphaNonPremultiplied);
        // With premultiplied colours the opacity has to scale red, green and blue as well as
        // alpha.
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.premultiplied);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        if (c.additive) sprite->setBlendFunc(eng::BlendFunc(GL_ONE, GL_ONE));
        m_gl.clear(background);
        // Visited directly, since drawAlone would clear to black and lose the background.
        sprite->visit();
        // The tolerance of 2 takes up rounding in the blend.
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), c.expected, 2));
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(10, 10), background));
    }
}

TEST_F(SpriteTest, OwnProgramDrawsInsteadOfTheDefault) {
    // Declared before the sprite and so destroyed after it, which keeps the program alive as long
    // as the sprite can point to it.
    eng::GLProgram yellow;
    ASSERT_TRUE(yellow.build(eng::shaders::kPositionTextureColorVert,
                             "void main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }\n"));
    Owned<eng::Texture2D> texture = xtest::quadrantTexture();
    Owned<Sprite> sprite = placed(texture.get(), Rect(0, 0, 2, 2));
    EXPECT_EQ(sprite->getShaderProgram(), Sprite::defaultShaderProgram());
    sprite->setShaderProgram(&yellow);
    drawAlone(*sprite);
    // The shader ignores both texture and vertex colour, so all four quarters turn yellow.
    expectColors(quarters(32, 32, 20), std::vector<Color4B>(4, Color4B(255, 255, 0, 255)));
    // A null program stands for the default one; the texture's colours come back.
    sprite->setShaderProgram(nullptr);
    drawAlone(*sprite);
    expectColors(quarters(32, 32, 20), {kRed, kGreen, kBlue, kWhite});
}

TEST_F(SpriteTest, FilesComeThroughTheTextureCache) {
    xtest::FakePacks packs;
    eng::TextureCache cache;
    eng::TextureCache::setInstance(&cache);
    packs.add("ui/dot.png", xtest::asString(xtest::encodeRgbaPng(1, 1, {0, 255, 0, 255})));
    xtest::LogCapture log;
    Owned<Sprite> sprite(new Sprite());
    ASSERT_TRUE(sprite->initWithFile("ui/dot.png"));
    // The same pointer under the same path shows that the sprite uses the cache's texture and did
    // not load one of its own.
    EXPECT_EQ(sprite->getTexture(), cache.textureForKey("ui/dot.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
    sprite->setScale(10.0f);
    sprite->setPosition(32.0f, 32.0f);
    drawAlone(*sprite);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 32), kGreen));

    EXPECT_FALSE(sprite->initWithFile("ui/missing.png"));
    EXPECT_TRUE(log.contains("Sprite: no texture from file ui/missing.png"));
    // The factory passes the failure on as null, so a caller never gets a sprite whose file did
    // not load.
    EXPECT_EQ(Sprite::create("ui/missing.png", Rect(0, 0, 1, 1)), nullptr);
    // The cache is a local variable, so the global pointer is reset before it goes out of scope.
    eng::TextureCache::setInstance(nullptr);
}

TEST_F(SpriteTest, SpriteWithoutTextureIsEmptyAndMayTakeOneLater) {
    Owned<Sprite> sprite(new Sprite());
    ASSERT_TRUE(sprite->init());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    drawAlone(*sprite);  // a degenerate quad: nothing shows
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const Color4B& c) { return c.r || c.g || c.b; }), 0);

    Owned<eng::Texture2D> texture = xtest::quadrantTexture();
    // A second initialisation on the same object; without a rectangle the sprite takes the whole
    // texture.
    ASSERT_TRUE(sprite->initWithTexture(texture.get()));
    // One reference belongs to the test and one to the sprite. Setting a null texture below gives
    // the sprite's back.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    sprite->setScale(10.0f);
    sprite->setPosition(32.0f, 32.0f);
    drawAlone(*sprite);
    expectColors(quarters(32, 32, 20), {kRed, kGreen, kBlue, kWhite});
    sprite->setTexture(nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
}

}  // namespace

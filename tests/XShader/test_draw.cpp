// The drawing nodes with effect programs: a sprite or batch node draws once
// with a shader's program handed to it and then with its own again; quads
// under different uniform values are not drawn together; a sprite with alpha
// and palette textures draws through the shared palette shader.
#include <gtest/gtest.h>

#include <vector>

#include "XRender/XGLProgram.h"
#include "XRender/XShaderColor.h"
#include "XSprite/SpriteStage.h"
#include "engine/gl/Texture2D.h"

namespace {

using eng::Color4B;
using Format = eng::Texture2D::PixelFormat;

const Color4B kTexel(250, 200, 100, 255);

// Before the node after it draws: recolours the shader and hands its program
// to that node.
class Recolour : public eng::Node {
public:
    Recolour(XShaderColor& shader, XSprite& next) : m_rShader(shader), m_rNext(next) {}
    void draw() override {
        m_rShader.m_fCr = 0.0f;
        m_rShader.m_fCb = 1.0f;
        m_rNext.m_pDrawProgram = m_rShader.m_pProgram;
    }

private:
    XShaderColor& m_rShader;
    XSprite& m_rNext;
};

class EffectDraw : public xtest::SpriteStage {
protected:
    void TearDown() override {
        for (eng::Texture2D* texture : m_aTextures) texture->release();
    }

    eng::Texture2D* Texture(const std::vector<uint8_t>& bytes, Format format, unsigned width, unsigned height) {
        auto* texture = new eng::Texture2D;
        m_aTextures.push_back(texture);
        EXPECT_TRUE(texture->initWithData(bytes.data(), format, width, height, eng::Size(float(width), float(height))));
        texture->setAliasTexParameters();
        return texture;
    }
    // 16 x 16 of kTexel.
    eng::Texture2D* Solid() {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 16 * 16; ++i) bytes.insert(bytes.end(), {kTexel.r, kTexel.g, kTexel.b, kTexel.a});
        return Texture(bytes, Format::RGBA8888, 16, 16);
    }
    // The sprite's lower-left corner at (x, 0).
    static XSprite* At(XSprite* sprite, float x) {
        if (!sprite) return nullptr;
        sprite->setAnchorPoint(eng::Vec2(0, 0));
        sprite->setPosition(eng::Vec2(x, 0));
        return sprite;
    }
    // A red whole-quad colour.
    static void Red(XShaderColor& shader) {
        shader.m_fCr = 1.0f;
        shader.m_fCg = 0.0f;
        shader.m_fCb = 0.0f;
        shader.m_fAlpha = 1.0f;
    }

private:
    std::vector<eng::Texture2D*> m_aTextures;
};

TEST_F(EffectDraw, ASpriteDrawsOnceWithTheHandedProgramThenWithItsOwn) {
    XShaderColor color;
    ASSERT_NE(color.m_pProgram, nullptr);
    Red(color);
    XSprite* sprite = Show(At(XSprite::createWithTexture(Solid()), 0));
    ASSERT_NE(sprite, nullptr);
    sprite->m_pDrawProgram = color.m_pProgram;
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(8, 8), {255, 0, 0, 255})) << "the owner's values were uploaded";
    EXPECT_EQ(sprite->m_pDrawProgram, nullptr);
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(8, 8), kTexel)) << "its own program again";
}

TEST_F(EffectDraw, QuadsUnderOtherUniformValuesAreNotDrawnTogether) {
    XShaderColor color;
    ASSERT_NE(color.m_pProgram, nullptr);
    Red(color);
    eng::Texture2D* texture = Solid();
    XSprite* left = Show(At(XSprite::createWithTexture(texture), 0));
    ASSERT_NE(left, nullptr);
    XSprite* right = At(XSprite::createWithTexture(texture), 16);
    ASSERT_NE(right, nullptr);
    auto* recolour = new Recolour(color, *right);
    m_pLayer->addChild(recolour);
    recolour->release();
    Show(right);
    left->m_pDrawProgram = color.m_pProgram;
    EXPECT_EQ(DrawCallsOfFrame(), 2u);
    EXPECT_TRUE(xtest::rgbNear(Pixel(8, 8), {255, 0, 0, 255})) << "drawn under its own values";
    EXPECT_TRUE(xtest::rgbNear(Pixel(24, 8), {0, 0, 255, 255}));
}

TEST_F(EffectDraw, ABatchNodeDrawsOnceWithTheHandedProgramThenWithItsOwn) {
    XShaderColor color;
    ASSERT_NE(color.m_pProgram, nullptr);
    Red(color);
    eng::Texture2D* texture = Solid();
    XSpriteBatchNode* node = Show(XSpriteBatchNode::createWithTexture(texture, 4));
    ASSERT_NE(node, nullptr);
    XSprite* child = At(XSprite::createWithTexture(texture, eng::Rect(0, 0, 16, 16), 0), 0);
    ASSERT_NE(child, nullptr);
    node->addChild(child);
    node->m_pDrawProgram = color.m_pProgram;
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(8, 8), {255, 0, 0, 255}));
    EXPECT_EQ(node->m_pDrawProgram, nullptr);
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(8, 8), kTexel));
}

TEST_F(EffectDraw, ASpriteWithAlphaAndPaletteDrawsThroughThePaletteShader) {
    // Index 0 in the left column, 255 in the right; entry k = (k, 255 - k, 60).
    eng::Texture2D* index = Texture({0, 255, 0, 255}, Format::A8, 2, 2);
    eng::Texture2D* alpha = Texture({255, 255, 255, 255}, Format::A8, 2, 2);
    std::vector<uint8_t> entries;
    for (int k = 0; k < 256; ++k) entries.insert(entries.end(), {uint8_t(k), uint8_t(255 - k), 60});
    eng::Texture2D* palette = Texture(entries, Format::RGB888, 256, 1);
    XSprite* frame = Show(XSprite::create());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->initWithTexture(index, alpha, palette));
    At(frame, 0);
    frame->setScale(8.0f);
    XShaderColor color;
    frame->m_pDrawProgram = color.m_pProgram;
    // A plain sprite after it: the palette program and units 1 and 2 give way.
    Show(At(XSprite::createWithTexture(Solid()), 16));
    Frame();
    EXPECT_TRUE(xtest::rgbNear(Pixel(4, 8), {0, 255, 60, 255})) << "entry 0";
    EXPECT_TRUE(xtest::rgbNear(Pixel(12, 8), {255, 0, 60, 255})) << "entry 255";
    EXPECT_TRUE(xtest::rgbNear(Pixel(24, 8), kTexel));
    EXPECT_EQ(frame->m_pDrawProgram, color.m_pProgram) << "left for a later draw";
}

}  // namespace

#pragma once
// Shared pieces of the sprite, batch-node and sheet tests: engine objects the
// test owns (one reference, released at scope end), small textures painted
// texel by texel, and a GL frame of 64 x 64 units in which one unit is one pixel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GLTestView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/base/Ref.h"
#include "engine/gl/Texture2D.h"
#include "engine/base/Types.h"

namespace xtest {

struct ReleaseRef {
    void operator()(eng::Ref* object) const {
        if (object) object->release();
    }
};

// An engine object holding the test's one reference.
template <class T>
using Owned = std::unique_ptr<T, ReleaseRef>;

const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kGreen(0, 255, 0, 255);
const eng::Color4B kBlue(0, 0, 255, 255);
const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kBlack(0, 0, 0, 255);

// An RGBA8888 texture of the texels (rows from the top), nearest filtering.
inline Owned<eng::Texture2D> makeTexture(unsigned wide, unsigned high, const std::vector<eng::Color4B>& texels,
                                         bool premultiplied = false) {
    Owned<eng::Texture2D> texture(new eng::Texture2D());
    if (!texture->initWithData(texels.data(), eng::Texture2D::PixelFormat::RGBA8888, wide, high,
                               eng::Size(float(wide), float(high))))
        ADD_FAILURE() << "texture of " << wide << " x " << high << " not made";
    texture->setAliasTexParameters();
    texture->setPremultipliedAlpha(premultiplied);
    return texture;
}

// New 1 x 1 textures of the colour until one is given the GL name (names
// count up, so after a context loss the new context hands a dead number out
// again soon); the last one holds it unless 64 did not reach it.
inline std::vector<Owned<eng::Texture2D>> texturesUntilNumber(GLuint name, const eng::Color4B& colour) {
    std::vector<Owned<eng::Texture2D>> textures;
    while (textures.size() < 64 && (textures.empty() || textures.back()->getName() != name))
        textures.push_back(makeTexture(1, 1, {colour}));
    return textures;
}

// 2 x 2 texels: red upper left, green upper right, blue lower left, white lower right.
inline Owned<eng::Texture2D> quadrantTexture() { return makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite}); }

// The GL frame the drawing tests read back.
class SpriteGLTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        eng::MatrixStack::modelView().loadIdentity();
        m_gl.clear(kBlack);
    }

    // The pixels at the centres of the four quarters of the square of side
    // `side` centred on (cx, cy): upper left, upper right, lower left, lower right.
    std::vector<eng::Color4B> quarters(int cx, int cy, int side) const {
        const int q = side / 4;
        return {m_gl.pixel(cx - q, cy + q), m_gl.pixel(cx + q, cy + q), m_gl.pixel(cx - q, cy - q),
                m_gl.pixel(cx + q, cy - q)};
    }

    static void expectColors(const std::vector<eng::Color4B>& actual, const std::vector<eng::Color4B>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_TRUE(rgbNear(actual[i], expected[i], 2)) << "pixel " << i;
    }

    // The whole frame, rows from the top.
    std::vector<unsigned char> framePixels() const {
        std::vector<unsigned char> rgba;
        m_gl->readPixels(rgba);
        return rgba;
    }

    GLTestView m_gl{64, 64};
};

}  // namespace xtest

#pragma once
// The stage of the shader tests: a headless GL view, textures made from bytes
// given by the test, and a framebuffer of the test's size that one quad with
// texture coordinates 0..1 covers exactly, drawn with blending off so that the
// fragment stage's output (alpha too) is what reads back.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "XRender/XGLProgram.h"
#include "engine/GLTestView.h"
#include "engine/base/Types.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/Texture2D.h"

namespace xtest {

// A colour texture of its own framebuffer; bound while it lives.
class Target {
public:
    Target(int width, int height) : m_nWidth(width), m_nHeight(height) {
        eng::GLStateCache::flush();
        glGenTextures(1, &m_uTexture);
        glBindTexture(GL_TEXTURE_2D, m_uTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &m_uFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uTexture, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        eng::GLStateCache::invalidate();
    }
    ~Target() {
        eng::GLStateCache::flush();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_uFramebuffer);
        eng::GLStateCache::deleteTexture(m_uTexture);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // (0, 0) at the lower left.
    eng::Color4B Pixel(int x, int y) const {
        eng::GLStateCache::flush();
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    }
    int Width() const { return m_nWidth; }

private:
    int m_nWidth;
    int m_nHeight;
    GLuint m_uTexture = 0;
    GLuint m_uFramebuffer = 0;
};

// All four channels within the tolerance.
inline testing::AssertionResult rgbaNear(const eng::Color4B& actual, const eng::Color4B& expected, int tolerance = 1) {
    if (std::abs(actual.a - expected.a) <= tolerance && rgbNear(actual, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rgba(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << ", " << int(actual.a) << ") is not rgba(" << int(expected.r) << ", "
                                       << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                       << ") within " << tolerance;
}

class ShaderStage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_oGL.ok()); }
    void TearDown() override {
        for (eng::Texture2D* texture : m_aTextures) texture->release();
        eng::GLStateCache::invalidate();
    }

    // A texture of the bytes, nearest filtering (texel centres read exactly).
    eng::Texture2D* Texture(const std::vector<uint8_t>& bytes, eng::Texture2D::PixelFormat format, unsigned width,
                            unsigned height) {
        auto* texture = new eng::Texture2D;
        m_aTextures.push_back(texture);
        EXPECT_TRUE(texture->initWithData(bytes.data(), format, width, height, eng::Size(float(width), float(height))));
        texture->setAliasTexParameters();
        return texture;
    }
    // RGBA texels, one row.
    eng::Texture2D* Row(const std::vector<eng::Color4B>& texels) {
        std::vector<uint8_t> bytes;
        for (const eng::Color4B& c : texels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        return Texture(bytes, eng::Texture2D::PixelFormat::RGBA8888, unsigned(texels.size()), 1);
    }

    // The program as a one-draw program is used (current, built-ins, its
    // owner's values), the texture on unit 0, one quad over the whole target.
    static void DrawQuad(const XGLProgram& program, const eng::Texture2D& texture) {
        program.UseForDraw();
        DrawWithCurrent(program, texture);
    }
    // The same with the program already current and its values uploaded.
    static void DrawWithCurrent(const eng::GLProgram& program, const eng::Texture2D& texture) {
        program.setMVPMatrix(eng::Mat4::identity());
        eng::GLStateCache::bindTexture2DN(0, texture.getName());
        eng::GLStateCache::blendFunc(GL_ONE, GL_ZERO);
        eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosition |
                                               eng::GLStateCache::kVertexAttribFlagColor |
                                               eng::GLStateCache::kVertexAttribFlagTexCoords);
        eng::V3F_C4B_T2F_Quad quad;
        const eng::Color4B white(255, 255, 255, 255);
        quad.tl = {{-1, 1, 0}, white, {0, 1}};
        quad.bl = {{-1, -1, 0}, white, {0, 0}};
        quad.tr = {{1, 1, 0}, white, {1, 1}};
        quad.br = {{1, -1, 0}, white, {1, 0}};
        eng::QuadRenderer::pointAttribsAt(&quad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // A uniform's value as the program holds it.
    static float Uniform(const eng::GLProgram& program, const char* name) {
        float value = -1234.0f;
        glGetUniformfv(program.getProgram(), glGetUniformLocation(program.getProgram(), name), &value);
        return value;
    }

    GLTestView m_oGL{16, 16};

private:
    std::vector<eng::Texture2D*> m_aTextures;
};

}  // namespace xtest

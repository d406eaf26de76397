// GL programs, the program cache and the GL state cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GLTestView.h"
#include "SpriteFixtures.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/Shaders.h"
#include "support/LogCapture.h"

namespace {

// The value starts at -1, so a query that GL refuses is not mistaken for a real 0 such as "no
// texture bound".
GLint glInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// The view is a member and so exists before any GL call in a test. A failed check in SetUp() keeps
// the test body from running without it.
class GLProgramTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_gl.ok()); }

    xtest::GLTestView m_gl{32, 32};
};

TEST_F(GLProgramTest, CompileErrorsAreLoggedWithTheCompilersReport) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* logged;
    };
    // The first vertex shader lacks a semicolon, the second fragment shader uses a name that is
    // not declared, and the last case has no fragment source at all. The other stage is valid each
    // time, so the message has to name the right one.
    const Case cases[] = {
        {"void main() { gl_Position = vec4(0.0) }\n", eng::shaders::kPositionUColorFrag,
         "GLProgram: the vertex shader does not compile: "},
        {eng::shaders::kPositionUColorVert, "void main() { gl_FragColor = undeclared; }\n",
         "GLProgram: the fragment shader does not compile: "},
        {eng::shaders::kPositionUColorVert, nullptr, "GLProgram: no fragment shader source"},
    };
    for (const Case& c : cases) {
        // Each case gets its own capture, so a message from an earlier case cannot satisfy a later
        // check.
        xtest::LogCapture log;
        eng::GLProgram program;
        EXPECT_FALSE(program.initWithSources(c.vertex, c.fragment)) << c.logged;
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        // A failed start leaves the program name at 0, the value that GL never gives to a real
        // program.
        EXPECT_EQ(program.getProgram(), 0u);
        EXPECT_FALSE(program.isLinked());
    }
    xtest::LogCapture log;
    eng::GLProgram program;
    EXPECT_FALSE(program.build("void main() { gl_Position = vec4(0.0) }\n", eng::shaders::kPositionUColorFrag));
    // Exactly one line is expected: once the vertex shader has failed, build() reports nothing
    // further about the fragment shader or the link.
    ASSERT_EQ(log.lines().size(), 1u);
    // The line has to be more than four characters longer than the fixed text, so an empty report
    // or a bare line break does not pass.
    EXPECT_GT(log.lines()[0].size(), std::string("GLProgram: the vertex shader does not compile: ").size() + 4)
        << "GL's own report follows";
    EXPECT_FALSE(log.contains("(no report)"));
}

TEST_F(GLProgramTest, LinkErrorsAreLogged) {
    // A varying that the vertex stage does not write.
    const char* fragment = "varying vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }\n";
    xtest::LogCapture log;
    eng::GLProgram program;
    // Each shader is valid by itself, so this step succeeds. The mismatch between the stages can
    // only come out when they are linked.
    ASSERT_TRUE(program.initWithSources(eng::shaders::kPositionUColorVert, fragment));
    EXPECT_FALSE(program.link());
    EXPECT_TRUE(log.contains("does not link: "));
    EXPECT_FALSE(program.isLinked());
    // Asking a program that did not link for a uniform gives -1, and GL ignores a uniform set at
    // location -1.
    EXPECT_EQ(program.uniformLocation("u_color"), -1);
}

TEST_F(GLProgramTest, BuiltInMatrixIsProjectionTimesModelView) {
    eng::GLProgram program;
    ASSERT_TRUE(program.build(eng::shaders::kPositionUColorVert, eng::shaders::kPositionUColorFrag));
    // Uniform values go to the program that is current, so it has to be in use before the matrix
    // is set below.
    program.use();
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), GLint(program.getProgram()));
    EXPECT_GE(program.uniformLocation("u_color"), 0);
    // An unknown name gives -1, while location 0 is valid. That is why the check above uses >= 0.
    EXPECT_EQ(program.uniformLocation("u_nothing"), -1);

    eng::MatrixStack::modelView().push();
    eng::MatrixStack::modelView().multiply(eng::Mat4::translation(3.0f, 4.0f, 0.0f));
    program.setUniformsForBuiltins();
    // Popping before the read is fine, because the matrix was handed to GL when the uniform was
    // set. It also leaves the shared stack as it was.
    eng::MatrixStack::modelView().pop();
    GLfloat uploaded[16] = {};
    glGetUniformfv(program.getProgram(), program.uniformLocation(eng::GLProgram::kUniformNameMVPMatrix), uploaded);
    // The projection stands on the left, so a vertex is first moved by the model-view and then
    // projected. The product in the other order would differ, and the comparison of the 16 values
    // would show it.
    const eng::Mat4 expected =
        eng::MatrixStack::projection().top() * eng::Mat4::translation(3.0f, 4.0f, 0.0f);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(uploaded[i], expected.m[i]) << i;
}

TEST_F(GLProgramTest, CacheHoldsLinkedDefaultsAndRebuildsThemAfterPurge) {
    const char* keys[] = {eng::GLProgramCache::kPositionTextureColor, eng::GLProgramCache::kPositionTextureA8Color,
                          eng::GLProgramCache::kPositionUColor, eng::GLProgramCache::kPositionTextureGray,
                          eng::GLProgramCache::kPositionColor};
    for (const char* key : keys) {
        eng::GLProgram* program = eng::GLProgramCache::getInstance()->programForKey(key);
        ASSERT_NE(program, nullptr) << key;
        EXPECT_TRUE(program->isLinked()) << key;
    }
    EXPECT_EQ(eng::GLProgramCache::getInstance()->programForKey("NoSuchProgram"), nullptr);

    // This pointer is compared after the reload. Code may hold on to a program across a reload,
    // but after the purge further down it has to be looked up again.
    eng::GLProgram* before = eng::GLProgramCache::getInstance()->programForKey(keys[0]);
    eng::GLProgramCache::getInstance()->reloadDefaultPrograms();  // in place: the pointer stays
    EXPECT_EQ(eng::GLProgramCache::getInstance()->programForKey(keys[0]), before);
    EXPECT_TRUE(before->isLinked());

    eng::GLProgramCache::purge();
    // The second round goes through the same keys on a new cache, which has to build its defaults
    // again by itself.
    for (const char* key : keys) {
        eng::GLProgram* program = eng::GLProgramCache::getInstance()->programForKey(key);
        ASSERT_NE(program, nullptr) << key;
        EXPECT_TRUE(program->isLinked()) << key;
    }

    auto own = std::make_unique<eng::GLProgram>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards and the
    // cache owns the program.
    eng::GLProgram* ownPointer = own.get();
    eng::GLProgramCache::getInstance()->addProgram(std::move(own), "Own");
    EXPECT_EQ(eng::GLProgramCache::getInstance()->programForKey("Own"), ownPointer);
}

TEST_F(GLProgramTest, GrayProgramShowsTheTexelsLumaTimesTheVertexColourAlphaKept) {
    eng::GLProgram* gray = eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionTextureGray);
    ASSERT_NE(gray, nullptr);
    ASSERT_TRUE(gray->isLinked());
    struct Case {
        eng::Color4B texel;
        eng::Color3B colour;
        uint8_t opacity;
        eng::Color4B written;  // gray = 0.299 r + 0.587 g + 0.114 b, times the vertex colour
    };
    // For (200, 100, 50) the sum is 59.8 + 58.7 + 5.7 = 124. In the last case the red of the
    // vertex colour is 128, so the red written is 124 * 128 / 255 = 62, and the alpha is 128 * 128
    // / 255 = 64.
    const Case cases[] = {
        {{255, 0, 0, 255}, {255, 255, 255}, 255, {76, 76, 76, 255}},
        {{0, 255, 0, 255}, {255, 255, 255}, 255, {150, 150, 150, 255}},
        {{0, 0, 255, 255}, {255, 255, 255}, 255, {29, 29, 29, 255}},
        {{200, 100, 50, 128}, {255, 255, 255}, 255, {124, 124, 124, 128}},
        {{255, 255, 255, 255}, {255, 128, 0}, 128, {255, 128, 0, 128}},
        {{200, 100, 50, 128}, {128, 255, 255}, 128, {62, 124, 124, 64}},
    };
    for (const Case& c : cases) {
        xtest::Owned<eng::Texture2D> texture = xtest::makeTexture(1, 1, {c.texel});
        xtest::Owned<eng::Sprite> sprite(eng::Sprite::createWithTexture(texture.get()));
        sprite->retain();
        sprite->setShaderProgram(gray);
        sprite->setBlendFunc(eng::kBlendFuncDisable);  // the fragment as it comes out
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        sprite->setPosition(16, 16);
        // The single texel is enlarged to 8 x 8 pixels, so the pixel read at (16, 16) is well
        // covered.
        sprite->setScale(8.0f);
        // Clearing to zero alpha means that the alpha read back can only have come from the
        // sprite.
        m_gl.clear(eng::Color4B(0, 0, 0, 0));
        sprite->visit();
        const eng::Color4B pixel = m_gl.pixel(16, 16);
        EXPECT_TRUE(xtest::rgbNear(pixel, c.written)) << int(c.texel.r) << " " << int(c.colour.r);
        EXPECT_NEAR(pixel.a, c.written.a, 1) << int(c.texel.r) << " " << int(c.colour.r);
    }
}

// Each request is made once through the cache, then GL is changed behind its
// back: a repeated request must issue nothing, and after invalidate() it must.
class GLStateCacheTest : public GLProgramTest {
protected:
    // The state cache is static and may still remember values from the previous test's view.
    // Forgetting them makes the first request of each test reach GL.
    void SetUp() override {
        GLProgramTest::SetUp();
        eng::GLStateCache::invalidate();
    }
};

TEST_F(GLStateCacheTest, RedundantProgramAndTextureBindsAreSkipped) {
    eng::GLProgram* first = eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionUColor);
    eng::GLProgram* second =
        eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionTextureColor);
    GLuint textures[2] = {};
    glGenTextures(2, textures);

    // These two requests fill the cache. The raw GL calls that follow put other values into GL
    // without the cache knowing.
    eng::GLStateCache::useProgram(first->getProgram());
    eng::GLStateCache::bindTexture2D(textures[0]);
    glUseProgram(second->getProgram());
    glBindTexture(GL_TEXTURE_2D, textures[1]);

    // The cache still believes that these are current and issues nothing, so GL keeps what the raw
    // calls set. In ordinary code the same thing would leave the wrong program bound, hence the
    // need for invalidate() after raw GL calls.
    eng::GLStateCache::useProgram(first->getProgram());
    eng::GLStateCache::bindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), GLint(second->getProgram())) << "skipped";
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[1])) << "skipped";

    // With nothing remembered, the same two requests have to reach GL and undo the raw calls.
    eng::GLStateCache::invalidate();
    eng::GLStateCache::useProgram(first->getProgram());
    eng::GLStateCache::bindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), GLint(first->getProgram()));
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[0]));

    // A deleted texture is forgotten: GL may hand its name out again.
    eng::GLStateCache::deleteTexture(textures[0]);
    // Deleting a bound texture makes GL fall back to texture 0. If the cache still held the old
    // name, the next bind would be skipped and the binding would stay at 0.
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
    eng::GLStateCache::bindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[0]));
    // The bind above brought the name back into use, so it has to be deleted a second time.
    eng::GLStateCache::deleteTexture(textures[0]);
    eng::GLStateCache::deleteTexture(textures[1]);
}

TEST_F(GLStateCacheTest, TextureUnitsAreCachedApart) {
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    // Unit 1 is bound first and then unit 0. A cache with one slot for both units, or one that
    // forgot to switch units, would leave a texture in the wrong place.
    eng::GLStateCache::bindTexture2DN(1, textures[1]);
    eng::GLStateCache::bindTexture2DN(0, textures[0]);
    // GL reports the texture binding of the active unit only, so the test selects each unit before
    // reading it. Unit 0 comes last and stays active.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[1]));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[0]));
    eng::GLStateCache::deleteTexture(textures[0]);
    eng::GLStateCache::deleteTexture(textures[1]);
}

TEST_F(GLStateCacheTest, BlendFunctionIsSkippedWhenUnchangedAndOneZeroSwitchesBlendingOff) {
    eng::GLStateCache::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GLint(GL_SRC_ALPHA));
    // This raw call puts a different pair into GL, so the repeated request below shows whether it
    // was skipped.
    glBlendFunc(GL_ONE, GL_ONE);
    eng::GLStateCache::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GLint(GL_ONE)) << "skipped";

    // One and zero copy the source unchanged, which is the same as not blending, so blending can
    // be switched off.
    eng::GLStateCache::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Leaving that state takes two steps, switching blending on again and setting the pair. Both
    // factors are read to show that neither was left over.
    eng::GLStateCache::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GLint(GL_ONE));
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GLint(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(GLStateCacheTest, VertexAttributesFollowTheFlags) {
    // The answer comes from GL and not from the cache, so the test can tell the two apart when
    // they disagree.
    auto enabled = [](GLuint index) {
        GLint value = -1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        return value == GL_TRUE;
    };
    eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosition |
                                           eng::GLStateCache::kVertexAttribFlagTexCoords);
    EXPECT_TRUE(enabled(eng::GLProgram::kAttribPosition));
    EXPECT_FALSE(enabled(eng::GLProgram::kAttribColor));
    EXPECT_TRUE(enabled(eng::GLProgram::kAttribTexCoords));

    // Position is switched off without the cache knowing. The same flags again then issue nothing,
    // so it stays off.
    glDisableVertexAttribArray(eng::GLProgram::kAttribPosition);
    eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosition |
                                           eng::GLStateCache::kVertexAttribFlagTexCoords);
    EXPECT_FALSE(enabled(eng::GLProgram::kAttribPosition)) << "skipped";

    // The flags name the whole set that is wanted, not additions to it: texture coordinates were
    // on and have to go off when only colour is asked for.
    eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagColor);
    EXPECT_TRUE(enabled(eng::GLProgram::kAttribColor));
    EXPECT_FALSE(enabled(eng::GLProgram::kAttribTexCoords));

    // After this the cache no longer knows that colour is on, yet the next request must still
    // switch it off. Unknown attributes therefore have to be set explicitly and cannot be taken as
    // off.
    eng::GLStateCache::invalidate();
    eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosition);
    EXPECT_TRUE(enabled(eng::GLProgram::kAttribPosition));
    EXPECT_FALSE(enabled(eng::GLProgram::kAttribColor));
    eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagNone);
}

TEST_F(GLStateCacheTest, UniformSetsDrawTheQuadsHeldUnderTheOldValues) {
    eng::GLProgram tint;
    ASSERT_TRUE(tint.build(eng::shaders::kPositionTextureColorVert,
                           "uniform lowp vec4 u_tint;\nvoid main() { gl_FragColor = u_tint; }\n"));
    const GLint location = tint.uniformLocation("u_tint");
    // A quad over the columns [x0, x1) of the frame.
    auto column = [](float x0, float x1) {
        // Only the positions are filled in, because the fragment shader writes u_tint and uses
        // neither the colour nor the texture coordinates.
        eng::V3F_C4B_T2F_Quad quad;
        quad.tl.vertices = {x0, 32, 0};
        quad.bl.vertices = {x0, 0, 0};
        quad.tr.vertices = {x1, 32, 0};
        quad.br.vertices = {x1, 0, 0};
        return quad;
    };
    // With no model-view transform the quad's coordinates are the view's own, so the two columns
    // split the 32 pixels in half.
    eng::MatrixStack::modelView().loadIdentity();
    tint.use();
    eng::GLProgram::setUniform4f(location, 1, 0, 0, 1);
    // The quad may be held back and not drawn at once. The uniform set that follows has to draw it
    // first, or the left half would come out green as well.
    eng::QuadRenderer::drawQuad(tint, 0, eng::kBlendFuncDisable, column(0, 16));
    eng::GLProgram::setUniform4f(location, 0, 1, 0, 1);
    eng::QuadRenderer::drawQuad(tint, 0, eng::kBlendFuncDisable, column(16, 32));
    // No uniform set follows the second quad, so it has to be flushed by hand before the pixels
    // are read.
    eng::GLStateCache::flush();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(8, 16), eng::Color4B(255, 0, 0, 255))) << "drawn before the change";
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(24, 16), eng::Color4B(0, 255, 0, 255)));
}

}  // namespace

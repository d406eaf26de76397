// A real GL context loss: the EGL context is destroyed and a new one made on the
// surfaces that live on. What held GL names forgets them, the same objects are
// refilled or rebuilt in place and draw again, and no name of the new context
// is deleted through a stale one.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "GLTestView.h"
#include "SpriteFixtures.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/PoolManager.h"
#include "engine/gl/GLContext.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/Shaders.h"
#include "support/LogCapture.h"

namespace {

using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;
using xtest::kWhite;
using Format = eng::Texture2D::PixelFormat;

// The colours of the quadrant texture in the order in which quarters() returns them, so the two
// lists can be compared index by index.
const std::vector<eng::Color4B> kQuadrants = {kRed, kGreen, kBlue, kWhite};

// Asks GL itself rather than the engine's state cache. The start value of -1 keeps a failed query
// from looking like 0, which means that no program is bound.
GLint currentProgram() {
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

class ContextLossTest : public xtest::SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        // Sprites made by createWithTexture() are autoreleased; this pool keeps them alive through
        // the test body, and the pop in TearDown() lets them go.
        eng::PoolManager::getInstance()->push();
        m_pContext = eng::GLContext::getInstance();
        ASSERT_NE(m_pContext, nullptr);
    }
    void TearDown() override { eng::PoolManager::getInstance()->pop(); }

    // Checks that one loss raises the generation by exactly one. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    void loseContext() {
        const uint32_t generation = eng::GLContext::generation();
        ASSERT_TRUE(m_pContext->recreateContext());
        EXPECT_EQ(eng::GLContext::generation(), generation + 1);
    }

    // The sprite drawn at (32, 32), 32 units a side, on a black frame.
    std::vector<eng::Color4B> shown(eng::Sprite& sprite) {
        m_gl.clear(kBlack);
        sprite.setPosition(32, 32);
        // Brings any texture width to 32 units: a width of 2 gives scale 16, a width of 1 gives
        // 32. The width must not be 0.
        sprite.setScale(32.0f / sprite.getContentSize().width);
        sprite.visit();
        m_gl->swapBuffers();
        return quarters(32, 32, 32);
    }

    void expectColours(const std::vector<eng::Color4B>& actual, const std::vector<eng::Color4B>& expected,
                       const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        // The label and the index run together in the message, so "before 2" names the third
        // quarter. The sizes are checked first because both lists are indexed together.
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_TRUE(xtest::rgbNear(actual[i], expected[i], 2)) << what << i;
    }

    eng::GLContext* m_pContext = nullptr;
};

TEST_F(ContextLossTest, ViewsKeepDrawingOnTheNewContext) {
    std::unique_ptr<eng::GLView> other = eng::GLView::create(16, 16);
    ASSERT_TRUE(other);
    // Creating the second view may have made it the current one, so the test view is made current
    // again before the loss.
    ASSERT_TRUE(m_gl->makeCurrent());
    loseContext();
    ASSERT_TRUE(m_gl->makeCurrent());
    m_gl.clear(kRed);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(5, 5), kRed));
    ASSERT_TRUE(other->makeCurrent());
    // The clear colour is set directly in GL for the second view, after the first was cleared to
    // red, so the two surfaces can be told apart.
    glClearColor(0, 1, 0, 1);
    other->clear();
    EXPECT_TRUE(xtest::rgbNear(other->readPixel(5, 5), kGreen));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(5, 5), kRed)) << "each surface keeps its own pixels";
    // The engine's own programs are back before anything is rebuilt by hand.
    m_gl.clear(kBlack);
    // Drawn without any rebuild in the test, so it works only if recreateContext() has already
    // restored the program that this drawing needs.
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(8, 8), eng::Color4F(0, 0, 1, 1));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), kBlue));
}

TEST_F(ContextLossTest, TheClipInForceIsGivenToTheNewContext) {
    eng::GLStateCache::pushScissor({4, 6, 10, 12});
    loseContext();
    // A new GL context starts with the scissor test off, so finding it on means that the engine
    // applied its own clip again.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{4, 6, 10, 12}));
    // The engine's stack of clips survived the loss: taking off its one entry switches the test
    // off in the new context.
    eng::GLStateCache::popScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(ContextLossTest, TexturesAndProgramsAreRefilledAndRebuiltInPlace) {
    xtest::Owned<eng::Texture2D> texture = xtest::quadrantTexture();
    // A program of the test's own, outside the program cache, so the engine does not rebuild it
    // after a loss.
    eng::GLProgram program;
    ASSERT_TRUE(program.build(eng::shaders::kPositionTextureColorVert, eng::shaders::kPositionTextureColorFrag));
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture.get());
    ASSERT_NE(sprite, nullptr);
    sprite->setShaderProgram(&program);
    expectColours(shown(*sprite), kQuadrants, "before ");
    // The address is kept to show below that the default program is rebuilt in the same object,
    // which keeps pointers held elsewhere valid.
    eng::GLProgram* defaults = eng::GLProgramCache::getInstance()->programForKey(
        eng::GLProgramCache::kPositionTextureColor);

    loseContext();
    // The engine's defaults are rebuilt in the same objects; the rest wait.
    EXPECT_EQ(eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionTextureColor),
              defaults);
    EXPECT_TRUE(defaults->isLinked());
    // Asks the new context whether it knows this name; a number left over from the old one could
    // still be non-zero.
    EXPECT_TRUE(glIsProgram(defaults->getProgram()));
    EXPECT_FALSE(program.isLinked());
    program.use();
    EXPECT_EQ(currentProgram(), 0) << "a program of the lost context is not bound";
    // -1 is GL's answer for a uniform that does not exist, and setting a uniform at -1 is ignored.
    EXPECT_EQ(program.uniformLocation(eng::GLProgram::kUniformNameMVPMatrix), -1);
    expectColours(shown(*sprite), std::vector<eng::Color4B>(4, kBlack), "unlinked program: nothing ");

    const std::vector<eng::Color4B> texels = {kRed, kGreen, kBlue, kWhite};
    // Refilled in the same object, so the sprite that points to it needs no change.
    ASSERT_TRUE(texture->initWithData(texels.data(), Format::RGBA8888, 2, 2, eng::Size(2, 2)));
    // Filtering belongs to the GL texture, so it is set again after the refill. With 2 x 2 texels
    // enlarged to 32 units, smoothing would mix the quadrant colours.
    texture->setAliasTexParameters();
    ASSERT_TRUE(program.build(eng::shaders::kPositionTextureColorVert, eng::shaders::kPositionTextureColorFrag));
    EXPECT_EQ(sprite->getTexture(), texture.get());
    expectColours(shown(*sprite), kQuadrants, "rebuilt program ");
    // Returns the sprite to the default program. This also ends its use of the local program,
    // which is destroyed before the pool releases the sprite.
    sprite->setShaderProgram(nullptr);
    expectColours(shown(*sprite), kQuadrants, "default program ");
}

TEST_F(ContextLossTest, StaleNamesAreForgottenNeverDeleted) {
    xtest::Owned<eng::Texture2D> oldTexture = xtest::makeTexture(1, 1, {kRed});
    auto oldProgram = std::make_unique<eng::GLProgram>();
    ASSERT_TRUE(oldProgram->build(eng::shaders::kPositionTextureColorVert, eng::shaders::kPositionTextureColorFrag));
    auto oldTarget = std::make_unique<eng::RenderTexture>();
    ASSERT_TRUE(oldTarget->initWithWidthAndHeight(8, 8, Format::RGBA8888, eng::RenderTexture::kDepth24Stencil8));
    // The names are noted before the loss because a lost object no longer reports its old one.
    const GLuint textureName = oldTexture->getName();
    const GLuint programName = oldProgram->getProgram();
    const GLuint framebuffer = oldTarget->getFramebuffer();
    const GLuint renderbuffer = oldTarget->getDepthRenderbuffer();

    loseContext();
    // New objects until each old number is handed out again (names count up).
    std::vector<xtest::Owned<eng::Texture2D>> textures = xtest::texturesUntilNumber(textureName, kGreen);
    ASSERT_EQ(textures.back()->getName(), textureName);
    std::vector<std::unique_ptr<eng::GLProgram>> programs;
    // The empty test comes first because back() needs an element. The limit of 64 ends the loop if
    // the number does not come up, and the ASSERT after it then stops the test.
    while (programs.size() < 64 && (programs.empty() || programs.back()->getProgram() != programName)) {
        programs.push_back(std::make_unique<eng::GLProgram>());
        programs.back()->build(eng::shaders::kPositionTextureColorVert, eng::shaders::kPositionTextureColorFrag);
    }
    ASSERT_EQ(programs.back()->getProgram(), programName);
    std::vector<std::unique_ptr<eng::RenderTexture>> targets;
    // The same search for the framebuffer number, again with at most 64 objects.
    while (targets.size() < 64 && (targets.empty() || targets.back()->getFramebuffer() != framebuffer)) {
        targets.push_back(std::make_unique<eng::RenderTexture>());
        targets.back()->initWithWidthAndHeight(8, 8, Format::RGBA8888, eng::RenderTexture::kDepth24Stencil8);
    }
    ASSERT_EQ(targets.back()->getFramebuffer(), framebuffer);

    xtest::LogCapture log;
    // The old framebuffer's number now belongs to the last new target, so binding it would draw
    // into that one.
    oldTarget->begin();
    EXPECT_FALSE(oldTarget->isDrawing()) << "a framebuffer of the lost context is not bound";
    EXPECT_TRUE(log.contains("RenderTexture::begin: no framebuffer of the current GL context"));
    // From here the old owners are destroyed while their numbers are in use again. A glDelete call
    // with one of those numbers would remove the new object, which the glIs checks below would
    // reveal.
    oldTexture.reset();
    oldProgram.reset();
    oldTarget.reset();
    EXPECT_TRUE(glIsTexture(textureName));
    EXPECT_TRUE(glIsProgram(programName));
    EXPECT_TRUE(programs.back()->isLinked());
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    // The search above matched framebuffer numbers, so the old renderbuffer number may not have
    // come up again; it is checked only if a new target has it.
    for (const auto& made : targets)
        if (made->getDepthRenderbuffer() == renderbuffer) {
            EXPECT_TRUE(glIsRenderbuffer(renderbuffer));
        }

    // The new owners of the numbers still draw.
    eng::Sprite* sprite = eng::Sprite::createWithTexture(textures.back().get());
    sprite->setShaderProgram(programs.back().get());
    // Uses the reused texture number and the reused program number in one draw.
    expectColours(shown(*sprite), std::vector<eng::Color4B>(4, kGreen), "new texture and program ");
    eng::RenderTexture& target = *targets.back();
    target.beginWithClear(0, 0, 1, 1);
    target.end();
    m_gl.clear(kBlack);
    target.setPosition(4, 4);
    target.visit();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(4, 4), kBlue));
}

// Between the loss and its refill (or for good, when the refill fails) a
// texture of the lost context binds as no texture: its old number is another
// texture's by now, and its sprites must not show that one's pixels.
TEST_F(ContextLossTest, ALostTextureBindsNoTextureUntilRefilled) {
    xtest::Owned<eng::Texture2D> lost = xtest::makeTexture(1, 1, {kRed});
    eng::Sprite* sprite = eng::Sprite::createWithTexture(lost.get());
    ASSERT_NE(sprite, nullptr);
    const GLuint deadName = lost->getName();

    loseContext();
    std::vector<xtest::Owned<eng::Texture2D>> textures = xtest::texturesUntilNumber(deadName, kGreen);
    ASSERT_EQ(textures.back()->getName(), deadName) << "the new context hands the dead number out again";
    // The lost texture reports 0, although its old number is in use in the new context.
    EXPECT_EQ(lost->getName(), 0u);
    EXPECT_TRUE(lost->hasPixels()) << "it had pixels: the rebuild refills it";
    // Checks only that the other texture's green does not appear; what a sprite shows without a
    // texture is left open.
    for (const eng::Color4B& colour : shown(*sprite))
        EXPECT_FALSE(xtest::rgbNear(colour, kGreen)) << "the sprite shows another texture's pixels";
    m_gl.clear(kBlack);
    lost->drawInRect(eng::Rect(0, 0, 16, 16));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(8, 8), kBlack));

    // The temporary vector lives until the call returns, so the pixels must be read during the
    // call.
    ASSERT_TRUE(lost->initWithData(std::vector<eng::Color4B>{kBlue}.data(), Format::RGBA8888, 1, 1,
                                   eng::Size(1, 1)));
    EXPECT_NE(lost->getName(), 0u);
    expectColours(shown(*sprite), std::vector<eng::Color4B>(4, kBlue), "refilled ");
    // A deliberate release differs from a loss: it also clears the mark that the texture had
    // pixels, so hasPixels() turns false here but stayed true above.
    lost->releaseGLTexture();
    EXPECT_FALSE(lost->hasPixels());
}

TEST_F(ContextLossTest, RenderTextureInitialisedAgainDrawsOnTheNewContext) {
    eng::RenderTexture target;
    ASSERT_TRUE(target.initWithWidthAndHeight(64, 64, Format::RGBA8888));
    loseContext();
    // The same object is initialised a second time, replacing what it held in the lost context.
    ASSERT_TRUE(target.initWithWidthAndHeight(64, 64, Format::RGBA8888));
    target.beginWithClear(1, 0, 0, 1);
    // Green covers the upper right quarter of the red target. The pixels at (10, 10) and (50, 50)
    // therefore show that both the clear and the drawing reached it, and that the picture is not
    // turned over.
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(32, 32), eng::Vec2(64, 64), eng::Color4F(0, 1, 0, 1));
    target.end();
    m_gl.clear(kBlack);
    target.setPosition(32, 32);
    target.visit();
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(10, 10), kRed));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(50, 50), kGreen));
}

}  // namespace

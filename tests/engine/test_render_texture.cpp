// Render textures: their texture, framebuffer and display sprite, drawing into
// them and showing them, nesting, and letting go of everything they made.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>
#include <vector>

#include "GLTestView.h"
#include "SpriteFixtures.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/PoolManager.h"
#include "engine/gl/GLCapabilities.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "support/LogCapture.h"

namespace {

using eng::RenderTexture;
using Format = eng::Texture2D::PixelFormat;
using xtest::kBlack;
using xtest::kBlue;
using xtest::kGreen;
using xtest::kRed;
using xtest::kWhite;

// The -1 start shows up in a comparison if GL rejects the query, since a failed glGetIntegerv
// leaves the value untouched.
GLint glInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Returns GL's own x, y, width and height, so tests can compare whole viewports before and after a
// pass. The -1 entries would make a failed query stand out.
std::vector<GLint> viewport() {
    std::vector<GLint> box(4, -1);
    glGetIntegerv(GL_VIEWPORT, box.data());
    return box;
}

// A pixel of the render texture's framebuffer (lower-left origin); the binding
// is put back.
eng::Color4B texturePixel(const RenderTexture& texture, int x, int y) {
    const GLint old = glInteger(GL_FRAMEBUFFER_BINDING);
    // Nothing is flushed here, so the caller has to finish the drawing first. The tests read after
    // end() or after clear().
    glBindFramebuffer(GL_FRAMEBUFFER, texture.getFramebuffer());
    unsigned char pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(old));
    return eng::Color4B(pixel[0], pixel[1], pixel[2], pixel[3]);
}

// Returns the renderbuffer name at the attachment point, or 0 when nothing or something other than
// a renderbuffer is attached. The type is asked first because GLES2 has no name to give for an
// empty attachment and raises an error instead. Unlike texturePixel, it leaves framebuffer 0 bound
// rather than the previous one, so it must not be called between begin and end.
GLint attachedRenderbuffer(const RenderTexture& texture, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, texture.getFramebuffer());
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_RENDERBUFFER)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                              &name);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return name;
}

// Takes two opposite corners, not a corner and a size. The rectangle goes to whichever target is
// bound and through the current matrices, which is what the tests rely on to see where drawing
// lands.
void fill(float x0, float y0, float x1, float y1, const eng::Color4B& color) {
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(x0, y0), eng::Vec2(x1, y1), eng::Color4F(color));
}

// The render texture as a member of another object.
struct Holder {
    // Sits in front of the render texture and is compared with 7 after a full draw, so a write
    // that strays ahead of the texture's own memory is noticed.
    int m_nBefore = 7;
    RenderTexture m_stTexture;
};

// Runs each test in an autorelease pool of its own, with a GL view that outlives the pool. Tests
// that pop the pool themselves must push another before they end, because TearDown pops one.
class RenderTextureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        eng::PoolManager::getInstance()->push();
    }
    void TearDown() override {
        // The pool goes first, while m_gl is still alive: members are destroyed after TearDown,
        // and the autoreleased objects may still have GL names to delete.
        eng::PoolManager::getInstance()->pop();
        // The overrides are static and would otherwise carry over into the next test of the
        // process.
        eng::GLCapabilities::overrideNPOT(-1);
        eng::GLCapabilities::overrideExtensions(nullptr);
    }

    // The same size as the render textures shown on screen, so that a texel and a screen pixel
    // correspond one to one.
    xtest::GLTestView m_gl{100, 60};
};

TEST_F(RenderTextureTest, TextureSizeFollowsNPOTAndTheSpriteShowsTheContentFlipped) {
    struct Case {
        int npot;
        unsigned wide;
        unsigned high;
    };
    // Without NPOT support each side goes up to the next power of two: 100 becomes 128 and 60
    // becomes 64. With it the texture is exactly 100 by 60. The content size is 100 by 60 in both
    // cases.
    for (const Case& c : {Case{0, 128, 64}, Case{1, 100, 60}}) {
        eng::GLCapabilities::overrideNPOT(c.npot);
        xtest::Owned<RenderTexture> texture(RenderTexture::create(100, 60));
        ASSERT_TRUE(texture) << c.npot;
        // create() returns an object that the pool will release, and Owned releases once more at
        // the end of the scope. The extra retain pays for that second release; an object made with
        // new needs none.
        texture->retain();
        eng::Texture2D* colour = texture->getTexture();
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->getPixelsWide(), c.wide);
        EXPECT_EQ(colour->getPixelsHigh(), c.high);
        EXPECT_EQ(colour->getContentSize(), eng::Size(100, 60));
        EXPECT_EQ(texture->getPixelFormat(), Format::RGBA8888);
        EXPECT_EQ(texture->getCopyTexture(), nullptr);
        EXPECT_EQ(texture->getDepthRenderbuffer(), 0u);
        // glCheckFramebufferStatus looks at the bound framebuffer, so the texture's own is bound
        // for the check and the screen's is put back by hand.
        glBindFramebuffer(GL_FRAMEBUFFER, texture->getFramebuffer());
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        eng::Sprite* sprite = texture->getSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), colour);
        // The sprite shows the content only. With a 128 by 64 texture the padding to the right and
        // above must stay out of its rectangle.
        EXPECT_EQ(sprite->getTextureRect().size, eng::Size(100, 60));
        EXPECT_EQ(sprite->getParent(), texture.get());
        // The negative scale mirrors the sprite vertically, which makes up for the row order of a
        // rendered texture; the next test checks the result on screen.
        EXPECT_EQ(sprite->getScaleY(), -1.0f);
        EXPECT_EQ(sprite->getScaleX(), 1.0f);
        // The source factor is GL_ONE because colours blended into the texture have already been
        // multiplied by their alpha. Multiplying again would darken translucent edges.
        EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
        EXPECT_FALSE(texture->isDrawing());
    }
}

TEST_F(RenderTextureTest, WhatIsDrawnInsideShowsOnScreenInPlaceAndUpright) {
    for (int npot : {0, 1}) {
        eng::GLCapabilities::overrideNPOT(npot);
        Holder holder;
        RenderTexture& texture = holder.m_stTexture;
        ASSERT_TRUE(texture.initWithWidthAndHeight(100, 60, Format::RGBA8888));
        // Saved before begin, so the checks after end() compare with what was really in force and
        // not with assumed values.
        const std::vector<GLint> screenViewport = viewport();
        const eng::Mat4 screenProjection = eng::MatrixStack::projection().top();
        texture.beginWithClear(0.0f, 0.0f, 1.0f, 1.0f);
        EXPECT_TRUE(texture.isDrawing());
        // Red and green fill two opposite corners and leave the other two in the blue of the
        // clear. A picture mirrored in one direction would put blue where red or green is
        // expected.
        fill(0, 0, 50, 30, kRed);     // lower left
        fill(50, 30, 100, 60, kGreen);  // upper right
        texture.end();
        EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(viewport(), screenViewport);
        EXPECT_EQ(eng::MatrixStack::projection().top(), screenProjection);

        m_gl.clear(kBlack);
        texture.setPosition(50, 30);  // the sprite is centred on the node's origin
        texture.visit();
        m_gl->swapBuffers();
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(10, 10), kRed)) << npot;
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(90, 50), kGreen)) << npot;
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(90, 10), kBlue)) << npot;
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(10, 50), kBlue)) << npot;
        // The red and green rectangles meet at (50, 30). These two pixels lie on either side of
        // that corner, so a shift by a single pixel along the diagonal already fails.
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(49, 29), kRed)) << npot;
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(50, 30), kGreen)) << npot;
        EXPECT_EQ(holder.m_nBefore, 7);
    }
}

// Begins one render texture inside another and checks after each end that framebuffer, viewport
// and projection are those of the level outside, first the outer texture's and then the screen's.
TEST_F(RenderTextureTest, NestedRenderTexturesGiveBackTheOuterTarget) {
    RenderTexture outer;
    RenderTexture inner;
    ASSERT_TRUE(outer.initWithWidthAndHeight(64, 64, Format::RGBA8888));
    ASSERT_TRUE(inner.initWithWidthAndHeight(32, 32, Format::RGBA8888));
    const std::vector<GLint> screenViewport = viewport();
    const eng::Mat4 screenProjection = eng::MatrixStack::projection().top();
    // Only the depth is kept: a push without its pop would leave the stack deeper even where the
    // top matrix looks the same.
    const size_t modelViewDepth = eng::MatrixStack::modelView().depth();

    outer.beginWithClear(1.0f, 0.0f, 0.0f, 1.0f);
    // Taken after the outer begin, since this and not the screen's projection is what inner.end()
    // has to bring back.
    const eng::Mat4 outerProjection = eng::MatrixStack::projection().top();
    fill(0, 0, 8, 8, kWhite);  // held by the quad renderer or not: it belongs to the outer texture
    inner.beginWithClear(0.0f, 1.0f, 0.0f, 1.0f);
    fill(0, 0, 16, 16, kBlue);
    inner.end();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), GLint(outer.getFramebuffer()));
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 64, 64}));
    EXPECT_EQ(eng::MatrixStack::projection().top(), outerProjection);
    // Drawn after the inner pass without a new begin. The white found at (40, 40) below shows that
    // drawing really goes on in the outer texture.
    fill(32, 32, 64, 64, kWhite);
    outer.end();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(viewport(), screenViewport);
    EXPECT_EQ(eng::MatrixStack::projection().top(), screenProjection);
    EXPECT_EQ(eng::MatrixStack::modelView().depth(), modelViewDepth);

    EXPECT_TRUE(xtest::rgbNear(texturePixel(outer, 4, 4), kWhite));
    // The point (20, 20) lies outside both white squares of the outer texture, so it still has the
    // colour of the outer clear unless the inner green leaked into it.
    EXPECT_TRUE(xtest::rgbNear(texturePixel(outer, 20, 20), kRed)) << "the inner clear stays inside";
    EXPECT_TRUE(xtest::rgbNear(texturePixel(outer, 40, 40), kWhite));
    EXPECT_TRUE(xtest::rgbNear(texturePixel(inner, 8, 8), kBlue));
    EXPECT_TRUE(xtest::rgbNear(texturePixel(inner, 24, 24), kGreen));

    xtest::LogCapture log;
    // An end too many must not pop anything: the projection is compared again because a stray pop
    // would take the screen's matrix away.
    outer.end();
    EXPECT_TRUE(log.contains("RenderTexture::end: without a begin; ignored"));
    EXPECT_EQ(eng::MatrixStack::projection().top(), screenProjection);
}

// Glyph pages are drawn into in the middle of a clipped, moved window.
TEST_F(RenderTextureTest, DrawingInsideIsFreeOfTheClipAndTransformInForce) {
    RenderTexture texture;
    ASSERT_TRUE(texture.initWithWidthAndHeight(32, 32, Format::RGBA8888));
    // The clip covers pixels 2 to 5 each way and the transform moves by 10. Either one leaking
    // into the texture would therefore change the pixels read below.
    const eng::GLStateCache::ScissorBox clip{2, 2, 4, 4};
    eng::GLStateCache::pushScissor(clip);
    eng::MatrixStack::modelView().push();
    eng::MatrixStack::modelView().multiply(eng::Mat4::translation(10.0f, 10.0f, 0.0f));
    const eng::Mat4 moved = eng::MatrixStack::modelView().top();
    texture.beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    // begin puts the clip stack aside as a whole, so code drawing inside starts with an empty one
    // and can push clips of its own.
    EXPECT_EQ(eng::GLStateCache::scissorDepth(), 0u);
    fill(0, 0, 16, 16, kRed);
    texture.end();
    EXPECT_TRUE(xtest::rgbNear(texturePixel(texture, 1, 1), kRed)) << "outside the clip, at the texture's origin";
    EXPECT_TRUE(xtest::rgbNear(texturePixel(texture, 15, 15), kRed));
    // Red covers 0 to 16. Had the translation stayed in force it would cover 10 to 26 and reach
    // this point.
    EXPECT_TRUE(xtest::rgbNear(texturePixel(texture, 20, 20), kBlack)) << "not moved";
    eng::GLStateCache::ScissorBox after;
    ASSERT_TRUE(eng::GLStateCache::currentScissor(after));
    EXPECT_EQ(after, clip);
    // The stack and GL's own switch are checked separately, since a restored stack with the test
    // left off would clip nothing.
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    EXPECT_EQ(eng::MatrixStack::modelView().top(), moved);
    eng::MatrixStack::modelView().pop();
    eng::GLStateCache::popScissor();
}

TEST_F(RenderTextureTest, ClearOutsideBeginLeavesTheScreenAlone) {
    RenderTexture texture;
    ASSERT_TRUE(texture.initWithWidthAndHeight(16, 16, Format::RGBA8888));
    m_gl.clear(kBlack);
    // With no begin around it, clear has to bind the texture's framebuffer for itself and give the
    // screen back afterwards.
    texture.clear(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(texture.isDrawing());
    EXPECT_TRUE(xtest::rgbNear(texturePixel(texture, 8, 8), kGreen));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(8, 8), kBlack));
}

TEST_F(RenderTextureTest, InitialisingAgainAndDestroyingLeaveNothingBehind) {
    // Without the fixture's pool, each push and pop pair below drains what one initialisation
    // autoreleased, so the byte counts are exact at every step. The push in the last line of the
    // test gives TearDown a pool to pop again.
    eng::PoolManager::getInstance()->pop();  // the display sprites' autoreleases drain in steps below
    const uint32_t bytesAtStart = eng::RenderStats::getTextureBytes();
    GLuint framebuffer = 0, renderbuffer = 0;
    {
        RenderTexture texture;
        uint32_t bytesOfOne = 0;
        // Initialises the same object three times. The first round measures what one texture
        // costs; later rounds must come to the same total and one child, which holds only if the
        // previous texture and sprite were let go.
        for (int round = 0; round < 3; ++round) {
            eng::PoolManager::getInstance()->push();
            ASSERT_TRUE(texture.initWithWidthAndHeight(100, 60, Format::RGBA8888, RenderTexture::kDepth24Stencil8));
            eng::PoolManager::getInstance()->pop();
            EXPECT_EQ(texture.getChildrenCount(), 1u) << round;
            if (round == 0) bytesOfOne = eng::RenderStats::getTextureBytes() - bytesAtStart;
            EXPECT_GT(bytesOfOne, 0u);
            EXPECT_EQ(eng::RenderStats::getTextureBytes() - bytesAtStart, bytesOfOne) << round;
        }
        // The names are copied before the release, because afterwards the object can no longer be
        // asked which names it had.
        framebuffer = texture.getFramebuffer();
        renderbuffer = texture.getDepthRenderbuffer();
        texture.releaseGLObjects();
        EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytesAtStart);
        EXPECT_FALSE(glIsFramebuffer(framebuffer));
        EXPECT_FALSE(glIsRenderbuffer(renderbuffer));
        EXPECT_EQ(texture.getSprite(), nullptr);
        EXPECT_EQ(texture.getTexture(), nullptr);
        EXPECT_EQ(texture.getChildrenCount(), 0u);

        // A released render texture can be initialised again. This time the end of the scope does
        // the cleaning up, so the destructor is tested as well as releaseGLObjects.
        eng::PoolManager::getInstance()->push();
        ASSERT_TRUE(texture.initWithWidthAndHeight(100, 60, Format::RGBA8888, RenderTexture::kDepth24Stencil8));
        eng::PoolManager::getInstance()->pop();
        framebuffer = texture.getFramebuffer();
        renderbuffer = texture.getDepthRenderbuffer();
        // Shows that the name is live here, which gives the matching check after the scope its
        // meaning.
        EXPECT_TRUE(glIsFramebuffer(framebuffer));
    }
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytesAtStart);
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsRenderbuffer(renderbuffer));
    eng::PoolManager::getInstance()->push();
}

TEST_F(RenderTextureTest, DepthFormatsGetTheirAttachments) {
    struct Case {
        GLuint format;
        bool depth;
        bool stencil;
    };
    // Format 0 asks for no renderbuffer at all. The packed depth and stencil format uses one
    // renderbuffer, whose name must be found at both attachment points.
    for (const Case& c : {Case{0, false, false}, Case{GL_DEPTH_COMPONENT16, true, false},
                          Case{RenderTexture::kDepth24Stencil8, true, true}}) {
        RenderTexture texture;
        ASSERT_TRUE(texture.initWithWidthAndHeight(40, 30, Format::RGBA8888, c.format)) << c.format;
        const GLint renderbuffer = GLint(texture.getDepthRenderbuffer());
        EXPECT_EQ(renderbuffer != 0, c.depth) << c.format;
        EXPECT_EQ(attachedRenderbuffer(texture, GL_DEPTH_ATTACHMENT), c.depth ? renderbuffer : 0) << c.format;
        EXPECT_EQ(attachedRenderbuffer(texture, GL_STENCIL_ATTACHMENT), c.stencil ? renderbuffer : 0) << c.format;
        glBindFramebuffer(GL_FRAMEBUFFER, texture.getFramebuffer());
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE)) << c.format;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

TEST_F(RenderTextureTest, CopyTextureOnlyWithTheVendorExtension) {
    struct Case {
        const char* extensions;
        bool copy;
    };
    // Keeps the copy 20 pixels wide; rounded up to a power of two it would be 32.
    eng::GLCapabilities::overrideNPOT(1);
    // The last two false cases mark the limits: a name with QCOM further inside does not count,
    // and neither does an empty extension list.
    for (const Case& c : {Case{"GL_EXT_one GL_QCOM_tiled_rendering", true}, Case{"GL_QCOM_binning_control", true},
                          Case{"GL_EXT_one GL_OES_two", false}, Case{"GL_EXT_QCOM_not", false}, Case{"", false}}) {
        // Has to come before the initialisation, which is where the copy texture is made or left
        // out.
        eng::GLCapabilities::overrideExtensions(c.extensions);
        RenderTexture texture;
        ASSERT_TRUE(texture.initWithWidthAndHeight(20, 10, Format::RGBA8888)) << c.extensions;
        eng::Texture2D* copy = texture.getCopyTexture();
        ASSERT_EQ(copy != nullptr, c.copy) << c.extensions;
        if (!copy) continue;
        EXPECT_EQ(copy->getPixelsWide(), 20u);
        EXPECT_EQ(copy->getContentSize(), eng::Size(20, 10));
        EXPECT_NE(copy->getName(), texture.getTexture()->getName());
        // The clear through the copy texture leaves what was drawn before.
        texture.beginWithClear(1.0f, 0.0f, 0.0f, 1.0f);
        texture.end();
        // The second pass begins without a clear, so the red of the first must survive it. Green
        // covers only the corner up to (5, 5), and (10, 5) still has to be red.
        texture.begin();
        fill(0, 0, 5, 5, kGreen);
        texture.end();
        EXPECT_TRUE(xtest::rgbNear(texturePixel(texture, 10, 5), kRed)) << c.extensions;
        EXPECT_TRUE(xtest::rgbNear(texturePixel(texture, 2, 2), kGreen)) << c.extensions;
    }
}

TEST_F(RenderTextureTest, AlphaFormatAndIncompleteFramebufferAreReportedAndGoOn) {
    xtest::LogCapture log;
    RenderTexture texture;
    // An alpha-only texture is reported twice, for its format and for the incomplete framebuffer,
    // yet the initialisation succeeds and the sprite exists.
    EXPECT_TRUE(texture.initWithWidthAndHeight(16, 16, Format::A8));
    EXPECT_TRUE(log.contains("only RGB and RGBA formats are valid for a render texture"));
    EXPECT_TRUE(log.contains("Could not attach texture to framebuffer"));
    EXPECT_EQ(texture.getPixelFormat(), Format::A8);
    EXPECT_NE(texture.getSprite(), nullptr);

    // Zero and a negative side are tried as width through the initialisation and as height through
    // create.
    for (int side : {0, -4}) {
        log.clear();
        EXPECT_FALSE(texture.initWithWidthAndHeight(side, 16, Format::RGBA8888));
        EXPECT_TRUE(log.contains("RenderTexture: refused size"));
        // In the first round the texture still had the sprite of the A8 initialisation, so a
        // refused size also lets go of what was there before.
        EXPECT_EQ(texture.getSprite(), nullptr);
        EXPECT_EQ(RenderTexture::create(16, side), nullptr);
    }
}

}  // namespace

// The headless GL view: show-all fit, letterbox bars, reading pixels, the end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GLTestView.h"
#include "engine/base/Director.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "platform/JavaSide.h"
#include "support/LogCapture.h"

namespace {

const eng::Color4B kBlack(0, 0, 0, 255);
const eng::Color4B kRed(255, 0, 0, 255);

// The viewport is in frame pixels and the design size in design units; the scale is pixels per
// unit, the same in both directions.
struct FitCase {
    int frameWidth, frameHeight;
    float designWidth, designHeight;
    float scale;
    eng::Rect viewPort;
};

TEST(GLView, ShowAllFitsTheDesignAreaCentredInTheFrame) {
    // The scale is the smaller of the width and height ratios, and the viewport size is rounded to
    // the nearest pixel. In the portrait case 600 / 1066 is about 0.563, so 600 units become 337.7
    // and then 338 rows, and the remaining 462 are split into 231 above and below.
    const FitCase cases[] = {
        {1280, 720, 1066, 600, 1.2f, eng::Rect(0, 0, 1279, 720)},               // 16:9, width from the aspect
        {800, 600, 1066, 600, 800.0f / 1066.0f, eng::Rect(0, 75, 800, 450)},     // 4:3: bars above and below
        {600, 800, 1066, 600, 600.0f / 1066.0f, eng::Rect(0, 231, 600, 338)},    // portrait
        {1000, 600, 800, 600, 1.0f, eng::Rect(100, 0, 800, 600)},               // wider frame: bars left and right
        {640, 480, 640, 480, 1.0f, eng::Rect(0, 0, 640, 480)},
    };
    for (const FitCase& c : cases) {
        xtest::GLTestView gl(c.frameWidth, c.frameHeight);
        ASSERT_TRUE(gl.ok());
        gl->setDesignResolutionSize(c.designWidth, c.designHeight);
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight);
        EXPECT_FLOAT_EQ(gl->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(gl->getScaleY(), c.scale);
        EXPECT_EQ(gl->getViewPortRect(), c.viewPort);
        // Nothing of the design area is cut off by this fit, so what is visible is always the
        // whole of it, whatever the frame.
        EXPECT_EQ(gl->getVisibleSize(), eng::Size(c.designWidth, c.designHeight));
        EXPECT_EQ(gl->getDesignResolutionSize(), eng::Size(c.designWidth, c.designHeight));
    }
}

// Fills the design area and reads where it landed in the frame.
class GLViewPixels : public testing::Test {
protected:
    void fillDesignArea(xtest::GLTestView& gl) {
        // Set before drawing, because the fit decides where the rectangle lands.
        gl->setDesignResolutionSize(1066, 600);
        // Clears the entire frame, bars included, so anything red afterwards came from the
        // rectangle.
        gl.clear(kBlack);
        eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(1066, 600), eng::Color4F(1, 0, 0, 1));
        gl->swapBuffers();
    }
};

TEST_F(GLViewPixels, DesignAreaFillsA16To9Frame) {
    xtest::GLTestView gl(1280, 720);
    ASSERT_TRUE(gl.ok());
    fillDesignArea(gl);
    EXPECT_TRUE(xtest::rgbNear(gl.pixel(0, 0), kRed));
    // Column 1278 is the last one inside the viewport, so this and the black check at 1279 pin its
    // right edge exactly.
    EXPECT_TRUE(xtest::rgbNear(gl.pixel(1278, 719), kRed));
    EXPECT_TRUE(xtest::rgbNear(gl.pixel(640, 360), kRed));
    EXPECT_TRUE(xtest::rgbNear(gl.pixel(1279, 360), kBlack));  // the viewport is 1,279 pixels wide
}

TEST_F(GLViewPixels, DesignAreaIsLetterboxedInA4To3Frame) {
    xtest::GLTestView gl(800, 600);
    ASSERT_TRUE(gl.ok());
    fillDesignArea(gl);
    // Rows 75 to 524 are the 450 rows of the viewport. The rows just outside are checked at the
    // left, middle and right, so a shift by a single row shows.
    for (int x : {0, 400, 799}) {
        EXPECT_TRUE(xtest::rgbNear(gl.pixel(x, 74), kBlack)) << x;
        EXPECT_TRUE(xtest::rgbNear(gl.pixel(x, 75), kRed)) << x;
        EXPECT_TRUE(xtest::rgbNear(gl.pixel(x, 524), kRed)) << x;
        EXPECT_TRUE(xtest::rgbNear(gl.pixel(x, 525), kBlack)) << x;
    }
    // The edge checks look at twelve pixels; the count covers the rest, so there are no gaps
    // inside the area and no red in the bars.
    EXPECT_EQ(gl.countPixels(0, 0, 800, 600, [](const eng::Color4B& c) { return c.r > 128; }), 800 * 450);
}

TEST(GLView, FramePointsMapToDesignUnits) {
    xtest::GLTestView gl(800, 600);
    ASSERT_TRUE(gl.ok());
    gl->setDesignResolutionSize(1066, 600);
    const eng::Vec2 centre = gl->convertFrameToDesign(eng::Vec2(400, 300));
    EXPECT_NEAR(centre.x, 533.0f, 0.01f);
    // The wide tolerance is for the rounded viewport: 225 rows below its top edge, divided by the
    // scale of about 0.7505, is 299.8 and not 300.
    EXPECT_NEAR(centre.y, 300.0f, 0.7f);
    // Here y counts downwards from the top of the design area, whereas drawing coordinates count
    // upwards from the bottom.
    const eng::Vec2 topLeft = gl->convertFrameToDesign(eng::Vec2(0, 75));  // top edge of the design area
    EXPECT_NEAR(topLeft.x, 0.0f, 0.01f);
    EXPECT_NEAR(topLeft.y, 0.0f, 0.01f);
}

TEST(GLView, DesignFollowsTheFrameUntilSetAndKeepsItsFitAfterward) {
    xtest::GLTestView gl(320, 200);
    ASSERT_TRUE(gl.ok());
    EXPECT_EQ(gl->getDesignResolutionSize(), eng::Size(320, 200));
    EXPECT_EQ(gl->getViewPortRect(), eng::Rect(0, 0, 320, 200));

    xtest::LogCapture log;
    // One bad side is enough for a refusal, and the design size then in force has to stay.
    gl->setDesignResolutionSize(0, 600);
    EXPECT_TRUE(log.contains("GLView: refused design resolution"));
    EXPECT_EQ(gl->getDesignResolutionSize(), eng::Size(320, 200));

    gl->setDesignResolutionSize(160, 200);
    // The ratios are 200 / 160 = 1.25 and 320 / 200 = 1.6. The smaller wins, so the design is 250
    // rows high and the other 70 become bars of 35.
    ASSERT_TRUE(gl->setFrameSize(200, 320));  // turned to portrait: same design, new fit
    EXPECT_EQ(gl->getFrameSize(), eng::Size(200, 320));
    EXPECT_EQ(gl->getDesignResolutionSize(), eng::Size(160, 200));
    EXPECT_FLOAT_EQ(gl->getScaleX(), 1.25f);
    EXPECT_EQ(gl->getViewPortRect(), eng::Rect(0, 35, 200, 250));

    // NaN is false in every ordered comparison, so a test for "zero or less" alone would let it
    // pass. The last size is positive but far beyond any surface.
    const eng::Size refused[] = {{0, 100}, {100, -5}, {std::nanf(""), 100}, {1e9f, 100}};
    for (const eng::Size& size : refused) {
        // Cleared each time, so every size must log its own refusal and cannot pass on the line of
        // the one before.
        log.clear();
        EXPECT_FALSE(gl->setFrameSize(size.width, size.height)) << size.width << " x " << size.height;
        EXPECT_TRUE(log.contains("GLView: refused frame size"));
        EXPECT_EQ(gl->getFrameSize(), eng::Size(200, 320));
        EXPECT_TRUE(gl->isOpenGLReady()) << "the surface stays";
    }
}

TEST(GLView, ReadPixelsGivesRowsFromTheTop) {
    xtest::GLTestView gl(8, 4);
    ASSERT_TRUE(gl.ok());
    // Drawing y runs upwards, so 3 to 4 is the top row of a frame four rows high.
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 3), eng::Vec2(8, 4), eng::Color4F(0, 1, 0, 1));  // top row
    gl->swapBuffers();
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(gl->readPixels(rgba));
    // GL hands out rows from the bottom, so the view has to turn them over. Byte 1 is then the
    // green of the top left pixel, and byte 97 the green of the first pixel in the fourth row.
    ASSERT_EQ(rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(rgba[1], 255);                 // first row, green
    EXPECT_EQ(rgba[8 * 4 * 3 + 1], 0);       // last row untouched
    // pixel() counts rows from the bottom, so the same top row is row 3 here and row 0 in the
    // buffer.
    EXPECT_TRUE(xtest::rgbNear(gl.pixel(0, 3), eng::Color4B(0, 255, 0, 255)));
    EXPECT_EQ(gl.pixel(8, 0), eng::Color4B(0, 0, 0, 0));  // outside the frame
}

TEST(GLView, EndAsksTheJavaSideToEndTheProcessAndLetsTheSurfaceGo) {
    // Declared before the view on purpose: locals are destroyed in reverse order, so the view goes
    // first and the Java side is still there if it is needed.
    plat::DesktopJavaSide javaSide;
    plat::ScopedJavaSide scope(javaSide);
    xtest::GLTestView gl(16, 16);
    ASSERT_TRUE(gl.ok());
    eng::GLViewBase* base = gl.view();
    base->end();
    EXPECT_EQ(javaSide.terminateCount(), 1u);
    EXPECT_FALSE(gl->isOpenGLReady());
    std::vector<unsigned char> rgba;
    // Without a surface the read must fail and leave the buffer empty.
    EXPECT_FALSE(gl->readPixels(rgba));
    EXPECT_TRUE(rgba.empty());
    // Setting a size is what brings the surface back, even when the numbers are the same as
    // before.
    ASSERT_TRUE(gl->setFrameSize(16, 16));  // usable again
    EXPECT_TRUE(gl->isOpenGLReady());
}

TEST(GLView, SharedViewGetsItsSurfaceWithTheFrameSize) {
    eng::GLView* shared = eng::GLView::getInstance();
    EXPECT_EQ(shared, eng::GLView::getInstance());
    // The shared view lives on between tests and may carry another test's size or none at all, so
    // a size is set before anything is checked.
    ASSERT_TRUE(shared->setFrameSize(64, 48));
    EXPECT_TRUE(shared->isOpenGLReady());
    EXPECT_EQ(shared->getVisibleSize(), eng::Size(64, 48));
}

// The using-declaration makes purgeDirector callable from the test.
class PurgingDirector : public eng::Director {
public:
    using eng::Director::purgeDirector;
};

TEST(GLView, DirectorPurgeEmptiesTheGLSideAndEndsTheSharedView) {
    plat::DesktopJavaSide javaSide;
    plat::ScopedJavaSide scope(javaSide);
    eng::GLView* shared = eng::GLView::getInstance();  // registers the GL side's purge hooks
    ASSERT_TRUE(shared->setFrameSize(32, 32));
    PurgingDirector director;
    ASSERT_TRUE(director.init());
    director.setOpenGLView(shared);

    // From here to the log capture each part of the GL side is put into a state that the purge has
    // to undo, and each is checked afterwards.
    eng::DrawPrimitives::setDrawColor(eng::Color4F(1, 0, 0, 1));
    const GLuint program =
        eng::GLProgramCache::getInstance()->programForKey(eng::GLProgramCache::kPositionUColor)->getProgram();
    eng::GLStateCache::invalidate();
    // The cache now remembers ONE, ONE, while the direct call after it sets GL to ZERO, ZERO. A
    // cache that kept its memory would take the later request for a repeat and skip it.
    eng::GLStateCache::blendFunc(GL_ONE, GL_ONE);
    glBlendFunc(GL_ZERO, GL_ZERO);  // behind the cache's back
    // Not a valid capability, so GL records an invalid enum, 0x0500, and holds it until someone
    // asks. The purge has to ask and log it.
    glEnable(0xFFFF);               // a GL error left pending

    xtest::LogCapture log;
    director.purgeDirector();
    EXPECT_TRUE(log.contains("OpenGL error 0x0500"));
    // Green tells the two colours apart: it is 0 in the red set above and 1 in white.
    EXPECT_FLOAT_EQ(eng::DrawPrimitives::getDrawColor().g, 1.0f) << "primitives back to white";
    EXPECT_FALSE(glIsProgram(program)) << "the program cache was emptied";
    EXPECT_EQ(javaSide.terminateCount(), 1u);
    EXPECT_FALSE(shared->isOpenGLReady());
    EXPECT_EQ(director.getOpenGLView(), nullptr);

    // The purge ended the view, so a new surface is needed before any GL call.
    ASSERT_TRUE(shared->setFrameSize(32, 32));
    eng::GLStateCache::blendFunc(GL_ONE, GL_ONE);  // the cache was invalidated: this reaches GL
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    EXPECT_EQ(source, GLint(GL_ONE));
}

}  // namespace

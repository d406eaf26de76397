// Points, lines, rectangle, circle and polygon outlines, filled rectangles and
// polygons, read back.
#include <gtest/gtest.h>

#include "GLTestView.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"

namespace {

using eng::DrawPrimitives;

const eng::Color4B kBlack(0, 0, 0, 255);

// Alpha is left out, so the opaque black that the tests clear to counts as dark.
bool isLit(const eng::Color4B& c) {
    return c.r > 0 || c.g > 0 || c.b > 0;
}

// The drawing settings are static and outlive a test, so each test starts from the reset values
// and the line width is put back at the end. The view is a member and therefore exists before
// SetUp() draws on it.
class PrimitivesTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test draws without a
        // working view.
        ASSERT_TRUE(m_gl.ok());
        DrawPrimitives::reset();
        DrawPrimitives::setLineWidth(1.0f);
    }
    void TearDown() override { DrawPrimitives::setLineWidth(1.0f); }

    xtest::GLTestView m_gl{64, 64};
};

TEST_F(PrimitivesTest, SolidRectangleBlendsItsAlphaOverWhatIsThere) {
    struct Case {
        eng::Color4B under;
        eng::Color4F fill;
        eng::Color4B expected;
    };
    // An alpha of 0.4 keeps 0.6 of what was there: 200, 100, 50 under black become 120, 60, 30.
    // White over black adds 0.4 * 255 = 102, and an alpha of 1 replaces the blue entirely.
    const Case cases[] = {
        {eng::Color4B(200, 100, 50, 255), eng::Color4F(0, 0, 0, 0.4f), eng::Color4B(120, 60, 30, 255)},
        {kBlack, eng::Color4F(1, 1, 1, 0.4f), eng::Color4B(102, 102, 102, 255)},
        {eng::Color4B(0, 0, 255, 255), eng::Color4F(1, 0, 0, 1.0f), eng::Color4B(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        m_gl.clear(c.under);
        // The two points are opposite corners. The fill covers the columns 8 to 39 and the rows 8
        // to 23, which is 32 x 16 pixels.
        DrawPrimitives::drawSolidRect(eng::Vec2(8, 8), eng::Vec2(40, 24), c.fill);
        m_gl->swapBuffers();
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(20, 16), c.expected));
        // With the right and top edges left out, two rectangles that share an edge do not paint a
        // pixel twice, which would show with a translucent fill.
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(40, 16), c.under)) << "right edge excluded";
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(20, 24), c.under)) << "top edge excluded";
        // Counting over the whole frame also catches pixels filled outside the rectangle, which
        // the single reads would miss.
        EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64,
                                   [&](const eng::Color4B& p) { return xtest::rgbNear(p, c.expected); }),
                  32 * 16);
    }
}

TEST_F(PrimitivesTest, LineHasTheDrawColourAndTheLineWidth) {
    DrawPrimitives::setDrawColor(eng::Color4B(255, 0, 0, 255));
    // The .5 puts the line through the centres of pixel row 20, so a width of 1 covers one row.
    // From 4 to 60 that makes 56 pixels.
    DrawPrimitives::drawLine(eng::Vec2(4, 20.5f), eng::Vec2(60, 20.5f));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 20), eng::Color4B(255, 0, 0, 255)));
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, isLit), 56);
    // The upper bounds are exclusive, so this strip is a single column and the count is the line's
    // thickness.
    EXPECT_EQ(m_gl.countPixels(30, 0, 31, 64, isLit), 1);

    m_gl.clear(kBlack);
    DrawPrimitives::setLineWidth(3.0f);
    DrawPrimitives::setDrawColor(eng::Color4F(0, 1, 0, 1));
    // A width of 3 around 30.5 reaches from 29 to 32, which covers the columns 29, 30 and 31. The
    // columns 28 and 32 are read to show that it spreads no further.
    DrawPrimitives::drawLine(eng::Vec2(30.5f, 4), eng::Vec2(30.5f, 60));  // vertical, 3 wide
    EXPECT_EQ(m_gl.countPixels(0, 32, 64, 33, isLit), 3);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(29, 32), eng::Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(31, 32), eng::Color4B(0, 255, 0, 255)));
    EXPECT_FALSE(isLit(m_gl.pixel(28, 32)));
    EXPECT_FALSE(isLit(m_gl.pixel(32, 32)));
}

TEST_F(PrimitivesTest, RectangleOutlineLeavesTheInsideAlone) {
    DrawPrimitives::setDrawColor(eng::Color4F(1, 1, 1, 1));
    // The sides run through the centres of the columns 10 and 50 and the rows 10 and 40. The dark
    // areas checked below stop a pixel or two short of them, so the exact placing of a line's
    // pixels does not matter.
    DrawPrimitives::drawRect(eng::Vec2(10.5f, 10.5f), eng::Vec2(50.5f, 40.5f));
    for (const eng::Vec2& edge : {eng::Vec2(30, 10), eng::Vec2(30, 40), eng::Vec2(10, 25), eng::Vec2(50, 25)})
        EXPECT_TRUE(isLit(m_gl.pixel(int(edge.x), int(edge.y)))) << edge.x << "," << edge.y;
    EXPECT_EQ(m_gl.countPixels(12, 12, 49, 39, isLit), 0);
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 9, isLit), 0);
    EXPECT_EQ(m_gl.countPixels(52, 0, 64, 64, isLit), 0);
}

// Lit pixels in the 3 x 3 box around (x, y).
int litAround(xtest::GLTestView& gl, int x, int y) {
    // The upper bounds are exclusive, hence + 2: for x = 30 the columns are 29, 30 and 31.
    return gl.countPixels(x - 1, y - 1, x + 2, y + 2, isLit);
}

TEST_F(PrimitivesTest, CircleIsAnOutlineOfItsSegmentsWithTheLineToTheCentreAsAsked) {
    const eng::Vec2 centre(32.5f, 32.5f);
    struct Case {
        float angle;
        int segments;
        bool toCentre;
        eng::Vec2 lit, dark;  // a point on the outline or the centre line, and one that must stay dark
    };
    // At 45 degrees a circle of radius 20 passes 20 * 0.707 = 14.1 from the centre on each axis,
    // near pixel 46. A square with corners on the axes has the middle of its edge 10 away, at
    // pixel 42. Each case therefore has one point that is lit and one that the other shape would
    // light.
    const Case cases[] = {
        {0, 64, false, eng::Vec2(46, 46), eng::Vec2(42, 42)},    // 45 degrees lies on the round outline...
        {0, 4, false, eng::Vec2(42, 42), eng::Vec2(46, 46)},     // ...and a square's edge cuts inside it
        {0, 64, true, eng::Vec2(42, 32), eng::Vec2(32, 42)},     // the line back from the first corner at 0...
        {1.57079633f, 64, true, eng::Vec2(32, 42), eng::Vec2(42, 32)},  // ...or at 90 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.segments << " " << c.toCentre);
        m_gl.clear(kBlack);
        DrawPrimitives::setDrawColor(eng::Color4B(0, 255, 0, 255));
        DrawPrimitives::drawCircle(centre, 20, c.angle, c.segments, c.toCentre);
        // These are the four points on the axes, 20 away from the centre. With 4 or 64 segments
        // and a start at 0 or 90 degrees a corner falls on each of them, so they are lit in every
        // case.
        for (const eng::Vec2& edge : {eng::Vec2(52, 32), eng::Vec2(12, 32), eng::Vec2(32, 52), eng::Vec2(32, 12)})
            EXPECT_GT(litAround(m_gl, int(edge.x), int(edge.y)), 0) << edge.x << "," << edge.y;
        EXPECT_GT(litAround(m_gl, int(c.lit.x), int(c.lit.y)), 0);
        EXPECT_EQ(litAround(m_gl, int(c.dark.x), int(c.dark.y)), 0);
        // The outline's lowest point is 32.5 - 20 = 12.5, so the first ten rows stay dark, and
        // likewise the first ten columns.
        EXPECT_EQ(m_gl.countPixels(0, 0, 64, 10, isLit), 0) << "nothing beyond the radius";
        EXPECT_EQ(m_gl.countPixels(0, 0, 10, 64, isLit), 0);
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(52, 32), eng::Color4B(0, 255, 0, 255)));
    }
    m_gl.clear(kBlack);
    // The line to the centre is asked for as well, to show that without segments it is not drawn
    // either.
    DrawPrimitives::drawCircle(centre, 20, 0, 0, true);
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, isLit), 0) << "no segments, nothing drawn";
}

TEST_F(PrimitivesTest, PointIsASquareOfThePointSizeWhateverTheLineWidth) {
    DrawPrimitives::setDrawColor(eng::Color4B(255, 255, 0, 255));
    // The width is unlike any of the point sizes below, so a point that took its size from the
    // line width would give the wrong count.
    DrawPrimitives::setLineWidth(5.0f);
    struct Case {
        float size;
        int side;
        float at;  // odd sides centred on a pixel's centre, even ones on its corner
    };
    // Size 7 centred on 32.5 covers the pixels 29 to 35, and size 4 centred on 32 covers 30 to 33.
    // In both cases the first pixel is 32 - side / 2 in whole numbers, which is the one read at
    // the end of the loop.
    const Case cases[] = {{1.0f, 1, 32.5f}, {4.0f, 4, 32.0f}, {7.0f, 7, 32.5f}};
    for (const Case& c : cases) {
        m_gl.clear(kBlack);
        DrawPrimitives::setPointSize(c.size);
        DrawPrimitives::drawPoint(eng::Vec2(c.at, c.at));
        EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, isLit), c.side * c.side) << c.size;
        // The area alone could also come from an oblong, so the width of one row is checked too.
        EXPECT_EQ(m_gl.countPixels(0, 32, 64, 33, isLit), c.side) << "one row across, " << c.size;
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32 - c.side / 2, 32), eng::Color4B(255, 255, 0, 255)));
    }
    EXPECT_EQ(DrawPrimitives::getPointSize(), 7.0f);
    DrawPrimitives::reset();
    EXPECT_EQ(DrawPrimitives::getPointSize(), 1.0f) << "the purge puts it back";
}

TEST_F(PrimitivesTest, PolygonOutlineIsClosedOrOpenAndLeavesTheInsideAlone) {
    // A right triangle, its last edge back up the left side when closed.
    const eng::Vec2 triangle[] = {eng::Vec2(10.5f, 10.5f), eng::Vec2(50.5f, 10.5f), eng::Vec2(10.5f, 50.5f)};
    // The closed pass comes first, and the frame is cleared on each pass so that its third edge
    // cannot show up in the open one.
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        m_gl.clear(kBlack);
        DrawPrimitives::setDrawColor(eng::Color4B(0, 0, 255, 255));
        DrawPrimitives::drawPoly(triangle, 3, closed);
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(30, 10), eng::Color4B(0, 0, 255, 255)));
        // On the slanted edge x + y = 61, which the centre of pixel (30, 30) meets exactly. The 3
        // x 3 box allows for how a slanted line picks its pixels.
        EXPECT_GT(litAround(m_gl, 30, 30), 0) << "the hypotenuse";
        EXPECT_EQ(isLit(m_gl.pixel(10, 30)), closed) << "the way back to the first vertex";
        // The box ends at pixel (24, 24), where x + y is 49, well short of the slanted edge at 61.
        // The box below starts at (34, 34) with a sum of 69, beyond it.
        EXPECT_EQ(m_gl.countPixels(13, 13, 25, 25, isLit), 0) << "an outline only";
        EXPECT_EQ(m_gl.countPixels(34, 34, 64, 64, isLit), 0);
    }
    m_gl.clear(kBlack);
    DrawPrimitives::drawPoly(triangle, 1, true);
    // A null array draws nothing, even with a count that would be enough for an outline.
    DrawPrimitives::drawPoly(nullptr, 3, true);
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, isLit), 0) << "a single vertex is no line";
}

TEST_F(PrimitivesTest, SolidPolygonFillsItsInsideInTheColourGiven) {
    const eng::Vec2 triangle[] = {eng::Vec2(8, 8), eng::Vec2(56, 8), eng::Vec2(8, 56)};
    DrawPrimitives::setDrawColor(eng::Color4F(0, 1, 0, 1));
    m_gl.clear(eng::Color4B(0, 0, 200, 255));
    DrawPrimitives::drawSolidPoly(triangle, 3, eng::Color4F(1, 0, 0, 0.5f));
    // Half of full red gives 128 and half of the blue 200 underneath gives 100. The green draw
    // colour must not show up in the mix.
    const eng::Color4B half(128, 0, 100, 255);
    for (const eng::Vec2& inside : {eng::Vec2(12, 12), eng::Vec2(30, 20), eng::Vec2(20, 30), eng::Vec2(30, 30)})
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(int(inside.x), int(inside.y)), half)) << inside.x << "," << inside.y;
    // The slanted edge is x + y = 64. Pixel (30, 30) is just inside it, and (40, 40) is outside.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(40, 40), eng::Color4B(0, 0, 200, 255))) << "beyond the hypotenuse";
    // Half the 48 x 48 square, give or take the diagonal's pixels.
    const int filled = m_gl.countPixels(0, 0, 64, 64, [&](const eng::Color4B& p) { return xtest::rgbNear(p, half); });
    // Half of 48 x 48 is 1152. The slanted edge crosses 48 rows, so one pixel per row is allowed
    // either way.
    EXPECT_NEAR(filled, 48 * 48 / 2, 48);
    EXPECT_FLOAT_EQ(DrawPrimitives::getDrawColor().g, 1.0f) << "the draw colour is left alone";
    m_gl.clear(kBlack);
    DrawPrimitives::drawSolidPoly(triangle, 2, eng::Color4F(1, 1, 1, 1));
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, isLit), 0) << "two vertices fill nothing";
}

TEST_F(PrimitivesTest, DrawingFollowsTheModelViewAndKeepsTheDrawColour) {
    DrawPrimitives::setDrawColor(eng::Color4F(0, 0, 1, 1));
    // The model-view stack is shared, so the translation is put on a pushed copy and popped again
    // before it can shift later drawing.
    eng::MatrixStack::modelView().push();
    eng::MatrixStack::modelView().multiply(eng::Mat4::translation(32, 32, 0));
    DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(8, 8), eng::Color4F(1, 1, 0, 1));
    eng::MatrixStack::modelView().pop();
    // The 8 x 8 square moves from the origin to (32, 32). The same 64 over the whole frame shows
    // that nothing was drawn at the old place.
    EXPECT_EQ(m_gl.countPixels(32, 32, 40, 40, isLit), 64);
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, isLit), 64);
    EXPECT_FLOAT_EQ(DrawPrimitives::getDrawColor().b, 1.0f) << "a solid fill leaves the draw colour";
    EXPECT_FLOAT_EQ(DrawPrimitives::getDrawColor().r, 0.0f);
    DrawPrimitives::reset();
    // Red was 0 in the colour set above, so reading 1 here shows that the reset replaced it.
    EXPECT_FLOAT_EQ(DrawPrimitives::getDrawColor().r, 1.0f);
}

TEST_F(PrimitivesTest, DrawingCountsItsVerticesAsBytesSentToTheGPU) {
    const uint32_t corner = sizeof(eng::Vec2);
    // Taking the count also clears it. This first call throws away what earlier drawing added, so
    // each later call gives the bytes of the draws since the one before.
    eng::RenderStats::takeUploadBytes();
    DrawPrimitives::drawLine(eng::Vec2(0, 0), eng::Vec2(10, 10));
    EXPECT_EQ(eng::RenderStats::takeUploadBytes(), sizeof(eng::V3F_C4B_T2F_Quad)) << "a line is a held quad";
    DrawPrimitives::drawRect(eng::Vec2(0, 0), eng::Vec2(10, 10));
    const uint32_t outline = eng::RenderStats::takeUploadBytes();
    // The filled rectangle sends as many bytes as the outline, its four corners. The colour passed
    // with it does not add to the count.
    DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(10, 10), eng::Color4F(1, 1, 1, 1));
    const uint32_t solid = eng::RenderStats::takeUploadBytes();
    EXPECT_EQ(outline, 4 * corner);
    EXPECT_EQ(solid, outline);
    DrawPrimitives::drawCircle(eng::Vec2(5, 5), 5, 0, 4, false);
    EXPECT_EQ(eng::RenderStats::takeUploadBytes(), 5 * corner) << "four corners and the first again";
    DrawPrimitives::drawCircle(eng::Vec2(5, 5), 5, 0, 4, true);
    EXPECT_EQ(eng::RenderStats::takeUploadBytes(), 6 * corner) << "and the centre";
}

}  // namespace

TEST_F(PrimitivesTest, AdditiveBlendingAddsTheColourUntilStraightAlphaIsBack) {
    struct Case {
        eng::BlendFunc blend;
        eng::Color4B expected;  // 0.4 white over (100, 50, 0)
    };
    // Straight alpha again after the additive draw: the state cache must
    // hand the change to GL, not keep the additive pair.
    const Case cases[] = {{eng::kBlendFuncAdditive, eng::Color4B(202, 152, 102, 255)},
                          {eng::kBlendFuncAlphaNonPremultiplied, eng::Color4B(162, 132, 102, 255)},
                          {eng::kBlendFuncAdditive, eng::Color4B(202, 152, 102, 255)}};
    for (const Case& c : cases) {
        m_gl.clear(eng::Color4B(100, 50, 0, 255));
        // The blend function is a static setting that stays until it is changed, so the test
        // resets it after the loop.
        DrawPrimitives::setBlendFunc(c.blend);
        DrawPrimitives::drawSolidRect(eng::Vec2(8, 8), eng::Vec2(40, 24), eng::Color4F(1, 1, 1, 0.4f));
        EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(20, 16), c.expected));
    }
    DrawPrimitives::reset();
    EXPECT_EQ(DrawPrimitives::getBlendFunc(), eng::kBlendFuncAlphaNonPremultiplied) << "the purge puts it back";
}

// What a polygon draws: a point, a line, a closed outline or a filled shape by
// its vertex count and type, in its own colour whatever the alpha handed
// down, with vertex offsets scaled and the line width not.
#include <gtest/gtest.h>

#include "PolyStage.h"
#include "engine/2d/DrawPrimitives.h"

namespace xtest {
namespace {

using PolyDraw = PolyStage;

const eng::Color4B kRed(255, 0, 0, 255);

TEST_F(PolyDraw, ThreeVerticesAreAnOutlineAFillOrNothingByType) {
    struct Case {
        uint8_t type;
        bool edge, inside;
    };
    const Case cases[] = {{XPoly::TYPE_OUTLINE, true, false}, {XPoly::TYPE_FILL, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The window at (4, 2): corners at (6, 4), (46, 4) and (6, 44), on pixel centres.
        XPoly* poly = Poly(4, 2, kRed, {{2.5f, 2.5f}, {42.5f, 2.5f}, {2.5f, 42.5f}});
        ASSERT_NE(poly, nullptr);
        poly->SetPolyType(c.type);
        DrawFrame(poly);
        EXPECT_EQ(Pixel(26, 4) == kRed, c.edge) << "the bottom edge";
        EXPECT_EQ(Lit(25, 23, 28, 26) > 0, c.edge) << "the closing edge";
        EXPECT_EQ(Pixel(14, 14) == kRed, c.inside);
        EXPECT_EQ(Lit(9, 7, 20, 18) == 11 * 11, c.inside);
        EXPECT_EQ(Lit(30, 30, 64, 48), 0) << "nothing beyond the shape";
        EXPECT_EQ(Lit(0, 0, 5, 48), 0);
        poly->ShowWindow(false);
    }
}

TEST_F(PolyDraw, OneVertexIsAPointOfTheLineWidthAndTwoALine) {
    XPoly* poly = Poly(10, 10, kRed, {{5, 5}, {30, 5}});
    ASSERT_NE(poly, nullptr);
    poly->SetLineWidth(4);
    struct Case {
        uint8_t vertices;
        int lit;
        const char* why;
    };
    const Case cases[] = {{1, 4 * 4, "a point"}, {2, 25 * 4, "a line"}, {0, 0, "nothing"}};
    for (const Case& c : cases) {
        poly->m_byVerticeNum = c.vertices;
        DrawFrame(poly);
        EXPECT_EQ(LitAll(), c.lit) << c.why;
    }
    poly->CleanVertices();
    poly->AddVertice(20, 20);
    DrawFrame(poly);
    EXPECT_EQ(Lit(28, 28, 32, 32), 16) << "a point around (30, 30) after the vertices were cleaned";
    EXPECT_EQ(LitAll(), 16);
}

TEST_F(PolyDraw, ScalingMovesTheVerticesButKeepsTheLineWidthAndTheColourIgnoresAlpha) {
    // A line 18 units long at height 10.25 of a window at the origin.
    XPoly* poly = Poly(0, 0, eng::Color4B(0, 200, 0, 255), {{2, 10.25f}, {20, 10.25f}});
    ASSERT_NE(poly, nullptr);
    struct Case {
        float scale;
        uint8_t alpha, opacity, width;
        int row, rows, length;
    };
    const Case cases[] = {
        {1, 255, 255, 1, 10, 1, 18},
        {2, 255, 255, 1, 20, 1, 36},
        {2, 255, 255, 3, 20, 3, 36},
        {1, 40, 0, 1, 10, 1, 18},  // neither the alpha handed down nor the window's opacity dim it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << int(c.alpha) << " " << int(c.width));
        poly->SetLineWidth(c.width);
        poly->m_byOpacity = c.opacity;
        DrawFrame(poly, {0, 0, c.scale, c.alpha});
        EXPECT_EQ(Lit(0, c.row, 64, c.row + 1), c.length);
        EXPECT_EQ(LitAll(), c.rows * c.length);
        EXPECT_EQ(Pixel(int(4 * c.scale), c.row), eng::Color4B(0, 200, 0, 255));
    }
}

TEST_F(PolyDraw, TheParentsOriginAndTheWindowsPositionPlaceTheShape) {
    XPoly* poly = Poly(3, 4, kRed, {{0.25f, 0.25f}});
    ASSERT_NE(poly, nullptr);
    DrawFrame(poly, {10, 20, 2, 255});
    // (3 + 0.25) * 2 + 10, (4 + 0.25) * 2 + 20: the centre of pixel (16, 28)
    EXPECT_EQ(Pixel(16, 28), kRed);
    EXPECT_EQ(LitAll(), 1);
}

TEST_F(PolyDraw, TheWidthIsTheShapesOwnAndDrawingLeavesOnePixelLines) {
    XPoly* poly = Poly(0, 0, kRed, {{1, 1}});
    ASSERT_NE(poly, nullptr);
    poly->SetLineWidth(6);
    DrawFrame(poly);
    EXPECT_EQ(eng::DrawPrimitives::getPointSize(), 1.0f);
    EXPECT_EQ(eng::DrawPrimitives::getLineWidth(), 1.0f);
}

}  // namespace
}  // namespace xtest

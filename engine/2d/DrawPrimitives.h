#pragma once
// Untextured drawing in the current model-view space, in one colour with its
// alpha blended over what is there (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, or the
// blend function set): points at the current point size, lines at the current
// line width, rectangle, circle and polygon outlines, filled rectangles and
// filled polygons. The draw colour and the blend function stay
// until they are set again (opaque white and straight alpha at start).
//
// Single lines are drawn as the quads GL's wide lines are (see drawLine) and
// held with the quad renderer's: consecutive lines, whatever their widths and
// colours, cost one draw call, made at the next other draw, state change or
// the end of the frame. GL thread only.
#include "engine/base/Types.h"
#include "engine/gl/VertexTypes.h"

namespace eng {

class DrawPrimitives {
public:
    static void setDrawColor(const Color4F& color);
    static void setDrawColor(const Color4B& color) { setDrawColor(Color4F(color)); }
    static const Color4F& getDrawColor() { return s_stColor; }
    // How the drawing is blended from now on (kBlendFuncAdditive for glows);
    // whoever changes it puts kBlendFuncAlphaNonPremultiplied back after.
    static void setBlendFunc(const BlendFunc& blendFunc) { s_stBlendFunc = blendFunc; }
    static const BlendFunc& getBlendFunc() { return s_stBlendFunc; }
    // The line width for the lines and outlines drawn after it, in pixels as
    // GL takes it (rounded, at least 1); widths that are not positive are
    // ignored, as GL ignores them.
    static void setLineWidth(float width);
    static float getLineWidth() { return s_fLineWidth; }
    // The width in pixels of the points drawn after it (1 at start).
    static void setPointSize(float size) { s_fPointSize = size; }
    static float getPointSize() { return s_fPointSize; }

    // A square point of the point size centred on `point`.
    static void drawPoint(const Vec2& point);

    // The line in the draw colour at the line width: the pixels a wide GL line
    // covers, as a quad reaching half the width to either side along the
    // line's minor axis on screen.
    static void drawLine(const Vec2& from, const Vec2& to);
    // The outline of the rectangle with corners origin and destination.
    static void drawRect(const Vec2& origin, const Vec2& destination);
    // The outline of a circle as a polygon of `segments` sides, its first corner
    // at `angle` radians (counter-clockwise from the x axis), with a line back
    // from that corner to the centre when drawLineToCenter is set. Nothing for
    // fewer than one segment.
    static void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter);
    // Fills the rectangle in the colour given (the draw colour is left alone).
    static void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The lines through `count` vertices in order, back to the first when
    // closed. Nothing for fewer than two.
    static void drawPoly(const Vec2* vertices, int count, bool closed);
    // Fills the convex polygon of `count` vertices in order (a fan from the
    // first) in the colour given. Nothing for fewer than three.
    static void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);

    // Back to opaque white, straight alpha, points and lines of 1 (the
    // engine's purge).
    static void reset();

private:
    static void drawVertices(const Vec2* vertices, int count, unsigned mode, const Color4F& color);

    static Color4F s_stColor;
    static BlendFunc s_stBlendFunc;
    static float s_fPointSize;
    static float s_fLineWidth;
};

}  // namespace eng

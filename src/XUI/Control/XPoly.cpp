/*
 * Keeps a short list of corner points and paints them as one shape each time the window is drawn.
 * AddVertice appends to m_astVertice and m_byVerticeNum says how many entries count; OnDraw turns
 * those into screen points, sets width and colour, and leaves the choice of primitive to
 * DrawShape. Vertices stay until the count is cleared, so a shape is built once and drawn many
 * times.
 */
#include "XUI/Control/XPoly.h"

#include <cstdio>

#include "XBase/XCatch.h"
#include "engine/2d/DrawPrimitives.h"

bool XPoly::OnCreate() {
    try {
        m_byPolyType = TYPE_OUTLINE;
        // Zero is enough to empty a reused object: the old vertices stay in the array but are no
        // longer read.
        m_byVerticeNum = 0;
        m_byLineWidth = 1;
        return XPooledWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XPoly::AddVertice(float x, float y) {
    try {
        if (m_byVerticeNum >= kMaxVertices) {
            std::printf("The point num reach to top %d!\n", int(kMaxVertices));
            return;
        }
        m_astVertice[m_byVerticeNum++] = eng::Vec2(x, y);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XPoly::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        // The parent draws shown children only; the shape lies over the window.
        XBaseWindow::OnDraw(x, y, scale, alpha);
        // Leaves before any drawing state is touched.
        if (!m_byVerticeNum) return;
        eng::Vec2 astPoint[kMaxVertices];
        // The window's position and the vertex are scaled together, then moved: m_fX 10, vertex 5,
        // scale 2 and x 100 give 130.
        for (uint8_t i = 0; i < m_byVerticeNum; ++i)
            astPoint[i] = eng::Vec2((m_fX + m_astVertice[i].x) * scale + x, (m_fY + m_astVertice[i].y) * scale + y);
        eng::DrawPrimitives::setLineWidth(m_byLineWidth);
        eng::DrawPrimitives::setPointSize(m_byLineWidth);
        eng::DrawPrimitives::setDrawColor(m_stColor);
        DrawShape(astPoint);
        // The width is this shape's own: what is drawn next keeps to 1 pixel.
        eng::DrawPrimitives::setLineWidth(1.0f);
        eng::DrawPrimitives::setPointSize(1.0f);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The count decides first, since one or two points make no polygon; the type matters from three
// on.
void XPoly::DrawShape(const eng::Vec2* points) const {
    if (m_byVerticeNum == 1) {
        eng::DrawPrimitives::drawPoint(points[0]);
    } else if (m_byVerticeNum == 2) {
        eng::DrawPrimitives::drawLine(points[0], points[1]);
    } else if (m_byPolyType == TYPE_OUTLINE) {
        eng::DrawPrimitives::drawPoly(points, m_byVerticeNum, true);
    } else if (m_byPolyType == TYPE_FILL) {
        eng::DrawPrimitives::drawSolidPoly(points, m_byVerticeNum, eng::Color4F(m_stColor));
    }
}

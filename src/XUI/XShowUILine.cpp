/*
 * Outlines a rectangle in opaque blue; DrawRect does not test the switch, which is left to its
 * caller.
 */
#include "XUI/XShowUILine.h"

#include "engine/2d/DrawPrimitives.h"

uint8_t g_ShowUILine = 0;

void XShowUILine::DrawRect(const eng::Vec2& origin, float w, float h) {
    eng::DrawPrimitives::setDrawColor(eng::Color4B(0, 0, 255, 255));
    eng::DrawPrimitives::setLineWidth(1.0f);
    eng::DrawPrimitives::drawRect(origin, origin + eng::Vec2(w, h));
}

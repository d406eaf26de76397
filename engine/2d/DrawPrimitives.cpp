#include "engine/2d/DrawPrimitives.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/RenderStats.h"

namespace eng {

namespace {
constexpr float kTurn = 6.28318531f;  // a full turn in radians
}  // namespace

Color4F DrawPrimitives::s_stColor;
BlendFunc DrawPrimitives::s_stBlendFunc = kBlendFuncAlphaNonPremultiplied;
float DrawPrimitives::s_fPointSize = 1.0f;

void DrawPrimitives::setDrawColor(const Color4F& color) {
    s_stColor = color;
}

void DrawPrimitives::setLineWidth(float width) {
    GLStateCache::flush();
    glLineWidth(width);
}

void DrawPrimitives::reset() {
    s_stColor = Color4F();
    s_stBlendFunc = kBlendFuncAlphaNonPremultiplied;
    s_fPointSize = 1.0f;
}

void DrawPrimitives::drawVertices(const Vec2* vertices, int count, unsigned mode, const Color4F& color) {
    GLProgram* program = GLProgramCache::getInstance()->programForKey(GLProgramCache::kPositionUColor);
    if (!program || !program->isLinked()) return;
    GLStateCache::flush();
    program->use();
    program->setUniformsForBuiltins();
    GLProgram::setUniform4f(program->uniformLocation("u_color"), color.r, color.g, color.b, color.a);
    GLProgram::setUniform1f(program->uniformLocation("u_pointSize"), s_fPointSize);
    GLStateCache::blendFunc(s_stBlendFunc.src, s_stBlendFunc.dst);
    GLStateCache::enableVertexAttribs(GLStateCache::kVertexAttribFlagPosition);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), vertices);
    glDrawArrays(GLenum(mode), 0, count);
    RenderStats::addDrawCalls();
    RenderStats::addUploadBytes(uint32_t(count) * uint32_t(sizeof(Vec2)));
}

void DrawPrimitives::drawPoint(const Vec2& point) {
    drawVertices(&point, 1, GL_POINTS, s_stColor);
}

void DrawPrimitives::drawLine(const Vec2& from, const Vec2& to) {
    const Vec2 vertices[] = {from, to};
    drawVertices(vertices, 2, GL_LINES, s_stColor);
}

void DrawPrimitives::drawRect(const Vec2& origin, const Vec2& destination) {
    const Vec2 vertices[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawVertices(vertices, 4, GL_LINE_LOOP, s_stColor);
}

void DrawPrimitives::drawCircle(const Vec2& center, float radius, float angle, int segments,
                                bool drawLineToCenter) {
    if (segments < 1) return;
    std::vector<Vec2> vertices;
    vertices.reserve(size_t(segments) + 2);
    const float step = kTurn / float(segments);
    // The last corner is the first again, so that the strip closes.
    for (int i = 0; i <= segments; ++i) {
        const float a = angle + step * float(i % segments);
        vertices.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    if (drawLineToCenter) vertices.push_back(center);
    drawVertices(vertices.data(), int(vertices.size()), GL_LINE_STRIP, s_stColor);
}

void DrawPrimitives::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 vertices[] = {origin, Vec2(destination.x, origin.y), Vec2(origin.x, destination.y), destination};
    drawVertices(vertices, 4, GL_TRIANGLE_STRIP, color);
}

void DrawPrimitives::drawPoly(const Vec2* vertices, int count, bool closed) {
    if (!vertices || count < 2) return;
    drawVertices(vertices, count, closed ? GL_LINE_LOOP : GL_LINE_STRIP, s_stColor);
}

void DrawPrimitives::drawSolidPoly(const Vec2* vertices, int count, const Color4F& color) {
    if (!vertices || count < 3) return;
    drawVertices(vertices, count, GL_TRIANGLE_FAN, color);
}

}  // namespace eng

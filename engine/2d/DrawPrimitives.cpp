#include "engine/2d/DrawPrimitives.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/RenderStats.h"

namespace eng {

namespace {
constexpr float kTurn = 6.28318531f;  // a full turn in radians

uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The width GL gives a line of the width asked: rounded, at least one pixel,
// at most what the driver draws.
float pixelWidth(float width) {
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    return std::clamp(std::round(width), 1.0f, std::max(range[1], 1.0f));
}

// Node space to window pixels under the current matrices and viewport.
struct WindowMap {
    Mat4 m_stMVP;
    GLint m_anViewport[4] = {0, 0, 0, 0};

    WindowMap() : m_stMVP(MatrixStack::projection().top() * MatrixStack::modelView().top()) {
        glGetIntegerv(GL_VIEWPORT, m_anViewport);
    }
    Vec2 operator()(const Vec2& point) const {
        const Vec2 clip = m_stMVP.transformPoint(point);
        return Vec2(float(m_anViewport[0]) + (clip.x + 1.0f) * 0.5f * float(m_anViewport[2]),
                    float(m_anViewport[1]) + (clip.y + 1.0f) * 0.5f * float(m_anViewport[3]));
    }
};

// A wide GL line is the parallelogram that reaches half its width to either
// side along the minor axis of its direction on screen (rows for a line that
// runs more across than up, columns otherwise). Lines are drawn as that quad,
// so that they join the held quads. False when nothing would show.
bool lineQuad(const Vec2& from, const Vec2& to, float width, const Color4B& colour, V3F_C4B_T2F_Quad& quad) {
    const WindowMap window;
    const Vec2 a = window(from);
    const Vec2 b = window(to);
    const Vec2 ex = window(Vec2(from.x + 1.0f, from.y)) - a;
    const Vec2 ey = window(Vec2(from.x, from.y + 1.0f)) - a;
    const float det = ex.x * ey.y - ey.x * ex.y;
    if (det == 0.0f || !std::isfinite(det)) return false;
    const float half = 0.5f * pixelWidth(width);
    const bool bAcross = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    const Vec2 offset = bAcross ? Vec2(0.0f, half) : Vec2(half, 0.0f);
    // The pixel offset back in node space.
    const Vec2 side((ey.y * offset.x - ey.x * offset.y) / det, (ex.x * offset.y - ex.y * offset.x) / det);
    const Vec2 corners[] = {from + side, from - side, to + side, to - side};
    V3F_C4B_T2F* vertices[] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    for (size_t i = 0; i < 4; ++i) {
        vertices[i]->vertices = Vertex3F{corners[i].x, corners[i].y, 0.0f};
        vertices[i]->colors = colour;
    }
    return true;
}

}  // namespace

Color4F DrawPrimitives::s_stColor;
BlendFunc DrawPrimitives::s_stBlendFunc = kBlendFuncAlphaNonPremultiplied;
float DrawPrimitives::s_fPointSize = 1.0f;
float DrawPrimitives::s_fLineWidth = 1.0f;

void DrawPrimitives::setDrawColor(const Color4F& color) {
    s_stColor = color;
}

void DrawPrimitives::setLineWidth(float width) {
    // GL refuses widths that are not positive and keeps the one it has.
    if (width > 0.0f) s_fLineWidth = width;
}

void DrawPrimitives::reset() {
    s_stColor = Color4F();
    s_stBlendFunc = kBlendFuncAlphaNonPremultiplied;
    s_fPointSize = 1.0f;
    s_fLineWidth = 1.0f;
}

void DrawPrimitives::drawVertices(const Vec2* vertices, int count, unsigned mode, const Color4F& color) {
    GLProgram* program = GLProgramCache::getInstance()->programForKey(GLProgramCache::kPositionUColor);
    if (!program || !program->isLinked()) return;
    GLStateCache::flush();
    glLineWidth(s_fLineWidth);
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
    const GLProgram* program = GLProgramCache::getInstance()->programForKey(GLProgramCache::kPositionColor);
    if (!program || !program->isLinked()) return;
    const Color4B colour(toByte(s_stColor.r), toByte(s_stColor.g), toByte(s_stColor.b), toByte(s_stColor.a));
    V3F_C4B_T2F_Quad quad;
    if (!lineQuad(from, to, s_fLineWidth, colour, quad)) return;
    QuadRenderer::drawQuad(*program, 0, s_stBlendFunc, quad);
    RenderStats::addUploadBytes(uint32_t(sizeof(quad)));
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

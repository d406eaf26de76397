/*
 * Collects sprite quads into a run that shares one texture, program and blend function, then
 * passes them on to the quad renderer. Adding a sprite copies its quad, moves and tints the copy,
 * and appends it; a change of state first draws the run held. The last draw() is up to the caller,
 * since adding alone leaves quads waiting.
 */
#include "engine/2d/QuadBatch.h"

#include "engine/2d/Sprite.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Texture2D.h"

namespace eng {
namespace {

// The anchor corner lands exactly on the position. With anchor x 16, scale 0.5 and position x 100,
// a corner at x 0 goes to 100 + (0 - 16) * 0.5 = 92.
void place(V3F_C4B_T2F& vertex, const Vec2& anchor, const Vec2& position, float scaleX, float scaleY,
           const Color4B& color) {
    vertex.vertices.x = position.x + (vertex.vertices.x - anchor.x) * scaleX;
    vertex.vertices.y = position.y + (vertex.vertices.y - anchor.y) * scaleY;
    vertex.colors = color;
}

}  // namespace

bool QuadBatch::sameRun(const GLProgram* program, GLuint texture, const BlendFunc& blend) const {
    return program == m_pProgram && texture == m_uTexture && blend == m_stBlend;
}

bool QuadBatch::add(const Sprite& sprite, const Vec2& position, float scaleX, float scaleY, const Color3B& color,
                    uint8_t opacity) {
    const Texture2D* texture = sprite.getTexture();
    const GLProgram* program = sprite.getShaderProgram();
    if (!texture || !texture->getName() || !program || !program->isLinked()) return false;
    // Must come before the three assignments below, because draw() reads the state members for the
    // quads already held.
    if (!m_aQuads.empty() && !sameRun(program, texture->getName(), sprite.getBlendFunc())) draw();
    m_pProgram = program;
    m_uTexture = texture->getName();
    m_stBlend = sprite.getBlendFunc();
    Color4B tint(color.r, color.g, color.b, opacity);
    if (sprite.isOpacityModifyRGB()) {
        // The product is computed as int, so it cannot overflow a byte: 200 at opacity 128 gives
        // 25600 / 255 = 100.
        tint.r = uint8_t(tint.r * opacity / 255);
        tint.g = uint8_t(tint.g * opacity / 255);
        tint.b = uint8_t(tint.b * opacity / 255);
    }
    V3F_C4B_T2F_Quad quad = sprite.getQuad();
    const Vec2& anchor = sprite.getAnchorPointInPoints();
    for (V3F_C4B_T2F* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br})
        place(*vertex, anchor, position, scaleX, scaleY, tint);
    m_aQuads.push_back(quad);
    return true;
}

void QuadBatch::draw() {
    // Through the quad renderer: a run joins the quads it holds of the same
    // state, so the numbers over a fight, one run each, share one draw call.
    for (const V3F_C4B_T2F_Quad& quad : m_aQuads) QuadRenderer::drawQuad(*m_pProgram, m_uTexture, m_stBlend, quad);
    RenderStats::addUploadBytes(uint32_t(m_aQuads.size() * sizeof(V3F_C4B_T2F_Quad)));
    m_aQuads.clear();
}

}  // namespace eng

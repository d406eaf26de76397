/*
 * Gathers textured quads that share program, texture, blend function and projection, and draws
 * each run with one glDrawElements call. drawQuad() ends a run that is full or no longer matches,
 * sets the new run's state through GLStateCache, and stores the corners already transformed by the
 * model-view matrix, so quads of different nodes can share a run. GLStateCache calls flush()
 * before it changes state, which keeps GL set up for the held quads until they are drawn.
 */
#include "engine/gl/QuadRenderer.h"

#include <cstddef>
#include <vector>

#include "engine/gl/GLProgram.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"

namespace eng {
namespace {

// What the held quads share, and the quads themselves (copies, in eye space).
struct Held {
    GLuint m_uProgram = 0;
    GLuint m_uTexture = 0;
    BlendFunc m_stBlend;
    uint32_t m_dwProjection = 0;  // the projection stack's version
    // At 0 nothing is held, and the state fields above are leftovers that are not compared.
    unsigned m_dwCount = 0;
    bool m_bMerging = true;
    std::vector<V3F_C4B_T2F_Quad> m_aQuads;
    std::vector<GLushort> m_aIndices;
};

Held& held() {
    static Held s_stHeld;
    return s_stHeld;
}

bool sameState(const Held& h, const GLProgram& program, GLuint texture, const BlendFunc& blend) {
    return h.m_uProgram == program.getProgram() && h.m_uTexture == texture && h.m_stBlend == blend &&
           h.m_dwProjection == MatrixStack::projection().version();
}

// The state of a new run of quads, set now so that GL always shows it while
// quads are held (a later change then draws them first).
void begin(Held& h, const GLProgram& program, GLuint texture, const BlendFunc& blend) {
    // Runs only while no quads are held, so the flushes these cache calls set off return at once.
    program.use();
    // The projection alone, since the stored corners have the model-view matrix applied.
    program.setMVPMatrix(MatrixStack::projection().top());
    GLStateCache::blendFunc(blend.src, blend.dst);
    GLStateCache::bindTexture2D(texture);
    GLStateCache::enableVertexAttribs(GLStateCache::kVertexAttribFlagPosition | GLStateCache::kVertexAttribFlagColor |
                                      GLStateCache::kVertexAttribFlagTexCoords);
    h.m_uProgram = program.getProgram();
    h.m_uTexture = texture;
    h.m_stBlend = blend;
    h.m_dwProjection = MatrixStack::projection().version();
}

void toEye(const float* m, const V3F_C4B_T2F& in, V3F_C4B_T2F& out) {
    const Vertex3F& v = in.vertices;
    // The matrix is column-major, with the translation in m[12] to m[14]. A pure translation by
    // (10, 20, 0) takes (1, 2, 0) to (11, 22, 0). No w is computed, so the model-view matrix must
    // be affine.
    out.vertices.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    out.vertices.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    out.vertices.z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    out.colors = in.colors;
    out.texCoords = in.texCoords;
}

}  // namespace

void QuadRenderer::drawQuad(const GLProgram& program, GLuint texture, const BlendFunc& blend,
                            const V3F_C4B_T2F_Quad& quad) {
    Held& h = held();
    if (h.m_dwCount && (h.m_dwCount == kMaxQuads || !sameState(h, program, texture, blend))) flush();
    if (!h.m_dwCount) {
        begin(h, program, texture, blend);
        // Both arrays get their full size once and are kept. Indices depend only on a quad's slot,
        // so they are never refilled.
        if (h.m_aQuads.empty()) {
            h.m_aQuads.resize(kMaxQuads);
            h.m_aIndices.resize(size_t(kMaxQuads) * 6);
            fillIndices(h.m_aIndices.data(), 0, kMaxQuads);
        }
    }
    // Read for each quad and left out of sameState(): a node's transform does not end the run.
    const float* m = MatrixStack::modelView().top().m;
    V3F_C4B_T2F_Quad& out = h.m_aQuads[h.m_dwCount++];
    toEye(m, quad.tl, out.tl);
    toEye(m, quad.bl, out.bl);
    toEye(m, quad.tr, out.tr);
    toEye(m, quad.br, out.br);
    if (!h.m_bMerging) flush();
}

void QuadRenderer::flush() {
    Held& h = held();
    if (!h.m_dwCount) return;
    const unsigned count = h.m_dwCount;
    // Only the count is reset; the next run overwrites the slots from 0.
    h.m_dwCount = 0;
    // These are client-side arrays, which GL reads during glDrawElements, so the storage can be
    // reused as soon as that call returns.
    pointAttribsAt(h.m_aQuads.data());
    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, h.m_aIndices.data());
    RenderStats::addDrawCalls();
}

void QuadRenderer::fillIndices(GLushort* indices, unsigned from, unsigned to) {
    for (unsigned quad = from; quad < to; ++quad) {
        GLushort* index = indices + size_t(quad) * 6;
        // Two triangles share the bl-tr edge: quad 1 starts at vertex 4 and gets 4, 5, 6 and 7, 6,
        // 5. Both the slot written and the vertex numbers count from the start of the arrays, not
        // from `from`. Sixteen-bit indices reach vertex 65535, so `to` must not exceed 16384.
        const auto first = GLushort(quad * 4);
        index[0] = first;  // tl
        index[1] = GLushort(first + 1);  // bl
        index[2] = GLushort(first + 2);  // tr
        index[3] = GLushort(first + 3);  // br
        index[4] = GLushort(first + 2);  // tr
        index[5] = GLushort(first + 1);  // bl
    }
}

void QuadRenderer::pointAttribsAt(const V3F_C4B_T2F_Quad* quads) {
    const auto* first = reinterpret_cast<const unsigned char*>(quads);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          first + offsetof(V3F_C4B_T2F, vertices));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          first + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(GLProgram::kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          first + offsetof(V3F_C4B_T2F, texCoords));
}

unsigned QuadRenderer::getHeldQuads() { return held().m_dwCount; }

void QuadRenderer::setMerging(bool merging) {
    // Quads gathered so far are drawn before the mode changes, so none stay held once merging is
    // off.
    flush();
    held().m_bMerging = merging;
}

bool QuadRenderer::isMerging() { return held().m_bMerging; }

}  // namespace eng

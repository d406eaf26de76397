#pragma once
// Quads of one texture, drawn together in one draw call. The atlas holds up to
// `capacity` quads; the first `totalQuads` of them are in use and drawn, in
// index order (a later quad over an earlier one). Batch nodes keep one quad per
// child sprite here, at the sprite's atlas index.
//
// Drawing: drawQuads binds the texture on unit 0, points the position, colour
// and texture-coordinate attributes at the quads and draws them as indexed
// triangles with one glDrawElements (16-bit indices, so at most kMaxQuads quads).
// The caller has made its program current with its built-in uniforms and set
// its blend function, as for any node draw; the quads the quad renderer holds
// are drawn first. Each draw counts one draw call and
// the quads' bytes as upload bytes (RenderStats). The vertex data stays in
// client memory: the atlas owns no GL object but the texture it retains, and so
// survives a GL context loss as it is. GL thread only.
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/gl/VertexTypes.h"

namespace eng {

class Texture2D;

class TextureAtlas : public Ref {
public:
    // 65,536 vertices of 16-bit indices, 4 a quad.
    static constexpr unsigned kMaxQuads = 16384;

    // An initialised, autoreleased atlas; NULL when init fails.
    static TextureAtlas* createWithTexture(Texture2D* texture, unsigned capacity);

    TextureAtlas() = default;
    ~TextureAtlas() override;

    // Retains the texture (NULL is allowed: the atlas draws nothing until one is
    // set) and makes room for `capacity` quads (1 to kMaxQuads; 0 is taken as 1),
    // none in use. False, logged, for a capacity above kMaxQuads. A second init
    // starts afresh.
    bool initWithTexture(Texture2D* texture, unsigned capacity);

    Texture2D* getTexture() const { return m_pTexture; }
    // Retains the new texture, releases the old one.
    void setTexture(Texture2D* texture);
    unsigned getTotalQuads() const { return m_dwTotalQuads; }
    unsigned getCapacity() const { return m_dwCapacity; }
    // The quad array (capacity entries) for direct writes.
    V3F_C4B_T2F_Quad* getQuads() { return m_aQuads.data(); }
    const V3F_C4B_T2F_Quad* getQuads() const { return m_aQuads.data(); }

    // Writes the quad at index (below the capacity; others are refused and
    // logged); an index at or past the total makes the total index + 1.
    // Inline: batch nodes write every moved sprite's quad every frame.
    void updateQuad(const V3F_C4B_T2F_Quad& quad, unsigned index) {
        if (index >= m_dwCapacity) return refuseUpdate(index);
        m_aQuads[index] = quad;
        if (index >= m_dwTotalQuads) m_dwTotalQuads = index + 1;
    }
    // Inserts the quad at index (at most the total; the total must be below the
    // capacity), moving the quads from index on up by one.
    void insertQuad(const V3F_C4B_T2F_Quad& quad, unsigned index);
    // Moves the quad at fromIndex to newIndex (both below the total), shifting
    // the quads between them by one.
    void insertQuadFromIndex(unsigned fromIndex, unsigned newIndex);
    // Removes quads [index, index + amount) (within the total), moving the later
    // ones down.
    void removeQuadAtIndex(unsigned index) { removeQuadsAtIndex(index, 1); }
    void removeQuadsAtIndex(unsigned index, unsigned amount);
    // The total becomes 0; the capacity stays.
    void removeAllQuads() { m_dwTotalQuads = 0; }
    // Moves `amount` quads at oldIndex to newIndex (all within the total),
    // shifting the quads they pass over.
    void moveQuadsFromIndex(unsigned oldIndex, unsigned amount, unsigned newIndex);
    // Zeroes quads [index, index + amount) (within the capacity).
    void fillWithEmptyQuadsFromIndex(unsigned index, unsigned amount);
    // Adds `amount` quads to the total (within the capacity); their contents
    // are what the array holds there.
    bool increaseTotalQuadsWith(unsigned amount);
    // Changes the capacity (1 to kMaxQuads), keeping the quads that fit; the
    // total is cut to the new capacity. False, logged, out of range.
    bool resizeCapacity(unsigned capacity);

    // Draws the total quads in one draw call; nothing without quads or texture.
    void drawQuads() const { drawNumberOfQuads(m_dwTotalQuads, 0); }
    // Draws `count` quads from index `start` (cut to the total) in one call.
    void drawNumberOfQuads(unsigned count, unsigned start) const;

private:
    bool checkRange(const char* what, unsigned index, unsigned amount, unsigned limit) const;
    // Logs the refusal of an update past the capacity.
    void refuseUpdate(unsigned index) const;

    Texture2D* m_pTexture = nullptr;  // retained
    unsigned m_dwCapacity = 0;
    unsigned m_dwTotalQuads = 0;
    std::vector<V3F_C4B_T2F_Quad> m_aQuads;  // capacity entries
    std::vector<GLushort> m_aIndices;       // 6 a quad: tl, bl, tr; br, tr, bl
};

}  // namespace eng

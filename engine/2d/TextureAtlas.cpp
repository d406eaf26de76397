/*
 * Keeps an array of quads with a matching index array and draws a run of them with one indexed
 * call. Both arrays are always sized for the capacity, while the total marks how many leading
 * quads are in use; editing methods move quads and adjust the total without reallocating. Only
 * resizeCapacity changes the array sizes after init, and pointers from getQuads must be fetched
 * again after it. Range checks go through checkRange, which logs what it refuses and leaves the
 * atlas unchanged.
 */
#include "engine/2d/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/base/Log.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Texture2D.h"

namespace eng {
namespace {

// All zero, colours transparent black: a quad that draws nothing.
V3F_C4B_T2F_Quad emptyQuad() {
    V3F_C4B_T2F_Quad quad;
    std::memset(static_cast<void*>(&quad), 0, sizeof(quad));
    return quad;
}

}  // namespace

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        // Drops the only reference, which destroys the atlas along with anything init had
        // retained.
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

TextureAtlas::~TextureAtlas() {
    if (m_pTexture) m_pTexture->release();
}

bool TextureAtlas::initWithTexture(Texture2D* texture, unsigned capacity) {
    if (capacity > kMaxQuads) {
        log("TextureAtlas: a capacity of %u quads is refused (at most %u)", capacity, kMaxQuads);
        return false;
    }
    setTexture(texture);
    m_dwTotalQuads = 0;
    // With the capacity at 0, resizeCapacity sees growth from nothing and fills the indices of
    // every quad. A stale capacity would leave the cleared index array partly unfilled.
    m_dwCapacity = 0;
    m_aQuads.clear();
    m_aIndices.clear();
    return resizeCapacity(std::max(capacity, 1u));
}

void TextureAtlas::setTexture(Texture2D* texture) {
    // Retaining first keeps the texture alive when the same one is set again.
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
}

bool TextureAtlas::resizeCapacity(unsigned capacity) {
    if (capacity == 0 || capacity > kMaxQuads) {
        log("TextureAtlas: a capacity of %u quads is refused (1 to %u)", capacity, kMaxQuads);
        return false;
    }
    m_aQuads.resize(capacity, emptyQuad());
    m_aIndices.resize(size_t(capacity) * 6);
    // A quad's indices depend only on its position, so only the added ones are written. Going from
    // 8 to 4 and back to 8 cuts the indices to 4 quads, then fills quads 4 to 7 again.
    if (capacity > m_dwCapacity) QuadRenderer::fillIndices(m_aIndices.data(), m_dwCapacity, capacity);
    m_dwCapacity = capacity;
    m_dwTotalQuads = std::min(m_dwTotalQuads, capacity);
    return true;
}

bool TextureAtlas::checkRange(const char* what, unsigned index, unsigned amount, unsigned limit) const {
    // Written as a subtraction because index + amount could wrap around: 2 + 4294967295 gives 1 in
    // 32 bits. The first test keeps limit - index from wrapping. An amount of 0 at the limit
    // itself passes.
    if (index <= limit && amount <= limit - index) return true;
    log("TextureAtlas: %s of %u quad(s) at %u refused (%u in use, room for %u)", what, amount, index, m_dwTotalQuads,
        m_dwCapacity);
    return false;
}

// updateQuad calls this only with an index at or past the capacity, so the check always fails and
// serves just to log.
void TextureAtlas::refuseUpdate(unsigned index) const { checkRange("update", index, 1, m_dwCapacity); }

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, unsigned index) {
    if (m_dwTotalQuads >= m_dwCapacity) {
        log("TextureAtlas: insert at %u refused: all %u quads are in use", index, m_dwCapacity);
        return;
    }
    // An amount of 0 lets index equal the total, which appends.
    if (!checkRange("insert", index, 0, m_dwTotalQuads)) return;
    // Copies from the back because source and destination overlap: inserting at 1 in A B C moves C
    // to 3, then B to 2. The capacity test above guarantees the extra slot.
    std::copy_backward(m_aQuads.begin() + index, m_aQuads.begin() + m_dwTotalQuads,
                       m_aQuads.begin() + m_dwTotalQuads + 1);
    m_aQuads[index] = quad;
    ++m_dwTotalQuads;
}

void TextureAtlas::insertQuadFromIndex(unsigned fromIndex, unsigned newIndex) {
    moveQuadsFromIndex(fromIndex, 1, newIndex);
}

void TextureAtlas::removeQuadsAtIndex(unsigned index, unsigned amount) {
    if (!checkRange("removal", index, amount, m_dwTotalQuads)) return;
    // The destination lies before the source, so a forward copy is right for the overlap. Removing
    // 2 at 1 from A B C D moves D to 1 and leaves a total of 2; slots past the total keep their
    // old contents.
    std::copy(m_aQuads.begin() + index + amount, m_aQuads.begin() + m_dwTotalQuads, m_aQuads.begin() + index);
    m_dwTotalQuads -= amount;
}

void TextureAtlas::moveQuadsFromIndex(unsigned oldIndex, unsigned amount, unsigned newIndex) {
    // newIndex is where the block starts after the move, so the whole block has to fit there too.
    if (!checkRange("move", oldIndex, amount, m_dwTotalQuads) || !checkRange("move", newIndex, amount, m_dwTotalQuads))
        return;
    auto begin = m_aQuads.begin();
    // A rotation moves the block and shifts the quads it passes in one step. In A B C D E, moving
    // 1 from 3 to 1 gives A D B C E; moving 2 from 1 to 3 gives A D E B C. Equal indices change
    // nothing.
    if (newIndex < oldIndex)
        std::rotate(begin + newIndex, begin + oldIndex, begin + oldIndex + amount);
    else
        std::rotate(begin + oldIndex, begin + oldIndex + amount, begin + newIndex + amount);
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(unsigned index, unsigned amount) {
    // Limited by the capacity, not the total, so slots can be cleared before
    // increaseTotalQuadsWith brings them into use.
    if (!checkRange("clearing", index, amount, m_dwCapacity)) return;
    std::fill(m_aQuads.begin() + index, m_aQuads.begin() + index + amount, emptyQuad());
}

bool TextureAtlas::increaseTotalQuadsWith(unsigned amount) {
    if (!checkRange("growth", m_dwTotalQuads, amount, m_dwCapacity)) return false;
    m_dwTotalQuads += amount;
    return true;
}

void TextureAtlas::drawNumberOfQuads(unsigned count, unsigned start) const {
    if (start >= m_dwTotalQuads || !m_pTexture || !m_pTexture->getName()) return;
    // With 8 quads in use, a count of 10 from 6 becomes 2. The subtraction can't wrap, as start is
    // below the total here.
    count = std::min(count, m_dwTotalQuads - start);
    if (count == 0) return;
    // The quads held by the renderer lie under these.
    GLStateCache::flush();
    GLStateCache::bindTexture2D(m_pTexture->getName());
    GLStateCache::enableVertexAttribs(GLStateCache::kVertexAttribFlagPosition | GLStateCache::kVertexAttribFlagColor |
                                      GLStateCache::kVertexAttribFlagTexCoords);
    // Points at client memory, so the array must not be resized between this and the draw call.
    QuadRenderer::pointAttribsAt(&m_aQuads[start]);
    // The indices of quad 0 on: they address vertices relative to `first`.
    glDrawElements(GL_TRIANGLES, GLsizei(count) * 6, GL_UNSIGNED_SHORT, m_aIndices.data());
    RenderStats::addDrawCalls();
    RenderStats::addUploadBytes(uint32_t(count * sizeof(V3F_C4B_T2F_Quad)));
}

}  // namespace eng

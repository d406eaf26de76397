/*
 * Remembers the program, texture bindings, blend function, attribute arrays and clip last given to
 * GL, and drops requests that would change nothing. A request that does change something first
 * draws the quads QuadRenderer holds, then updates the remembered value and calls GL; in the other
 * order those quads would be drawn under the wrong state. Cached values can be forgotten by
 * setting them to the unknown marks, but the scissor stack is itself the record of the clips, so
 * it is sent to GL again instead.
 */
#include "engine/gl/GLStateCache.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/gl/QuadRenderer.h"

namespace eng {
namespace {

// Values GL never reports, standing for "not known".
constexpr GLuint kUnknownName = 0xFFFFFFFFu;
constexpr GLenum kUnknownEnum = 0xFFFFFFFFu;
constexpr unsigned kUnknownFlags = 0xFFFFFFFFu;
constexpr unsigned kVertexAttribCount = 3;

}  // namespace

GLuint GLStateCache::s_uProgram = kUnknownName;
// One mark for each of the kTextureUnits units: an element left out would start at 0, and a first
// request to bind texture 0 there would be skipped.
GLuint GLStateCache::s_auTexture[kTextureUnits] = {kUnknownName, kUnknownName, kUnknownName, kUnknownName};
unsigned GLStateCache::s_uActiveUnit = kUnknownFlags;
GLenum GLStateCache::s_eBlendSource = kUnknownEnum;
GLenum GLStateCache::s_eBlendDestination = kUnknownEnum;
unsigned GLStateCache::s_uAttribFlags = kUnknownFlags;
std::vector<GLStateCache::ScissorBox> GLStateCache::s_aScissors;

void GLStateCache::flush() { QuadRenderer::flush(); }

void GLStateCache::useProgram(GLuint program) {
    if (program == s_uProgram) return;
    flush();
    s_uProgram = program;
    glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program) {
    flush();
    // GL may give a deleted name to a later program. Were it still remembered, useProgram would
    // take the new program for the current one and skip the call.
    if (program == s_uProgram) s_uProgram = kUnknownName;
    glDeleteProgram(program);
}

void GLStateCache::activeTexture(unsigned unit) {
    // No flush here: selecting a unit changes no binding, and the callers have flushed already.
    if (unit == s_uActiveUnit) return;
    s_uActiveUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
}

void GLStateCache::bindTexture2DN(unsigned unit, GLuint texture) {
    if (unit >= kTextureUnits) {
        flush();
        // This unit is not tracked, so the active unit is forgotten and the next cached bind
        // selects its own unit again.
        s_uActiveUnit = kUnknownFlags;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    if (s_auTexture[unit] == texture) return;
    flush();
    s_auTexture[unit] = texture;
    activeTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture) {
    flush();
    // One texture can be bound on several units, and its name can be reused after deletion, so the
    // whole array is searched.
    for (GLuint& bound : s_auTexture)
        if (bound == texture) bound = kUnknownName;
    glDeleteTextures(1, &texture);
}

void GLStateCache::blendFunc(GLenum source, GLenum destination) {
    if (source == s_eBlendSource && destination == s_eBlendDestination) return;
    flush();
    s_eBlendSource = source;
    s_eBlendDestination = destination;
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
}

void GLStateCache::enableVertexAttribs(unsigned flags) {
    // Bits above the three attributes are dropped, so flags that differ only there count as equal.
    const unsigned mask = flags & ((1u << kVertexAttribCount) - 1);
    if (mask == s_uAttribFlags) return;
    flush();
    for (unsigned index = 0; index < kVertexAttribCount; ++index) {
        const unsigned bit = 1u << index;
        const bool wanted = (flags & bit) != 0;
        // Only arrays that differ are touched: going from 7 to 3 makes a single call, disabling
        // index 2. With the flags unknown, all three are set explicitly.
        if (s_uAttribFlags != kUnknownFlags && ((s_uAttribFlags & bit) != 0) == wanted) continue;
        if (wanted)
            glEnableVertexAttribArray(index);
        else
            glDisableVertexAttribArray(index);
    }
    s_uAttribFlags = mask;
}

void GLStateCache::invalidate() {
    // Must come first, while the remembered state still describes what the held quads were given
    // under.
    flush();
    s_uProgram = kUnknownName;
    for (GLuint& bound : s_auTexture) bound = kUnknownName;
    s_uActiveUnit = kUnknownFlags;
    s_eBlendSource = kUnknownEnum;
    s_eBlendDestination = kUnknownEnum;
    s_uAttribFlags = kUnknownFlags;
    applyScissor();
}

void GLStateCache::pushScissor(const ScissorBox& box) {
    ScissorBox clip = box;
    clip.width = std::max<GLsizei>(clip.width, 0);
    clip.height = std::max<GLsizei>(clip.height, 0);
    if (!s_aScissors.empty()) {
        // Kept in 64 bits: a box near INT_MAX must not wrap its far edge.
        const ScissorBox& outer = s_aScissors.back();
        // Intersects the edges of both boxes. An outer clip of (10, 10, 100, 50) and a box of (50,
        // 0, 100, 40) give left 50, bottom 10, right 110, top 40, stored as (50, 10, 60, 30).
        // Boxes that do not meet would give a negative size, which becomes 0.
        const long long left = std::max<long long>(clip.x, outer.x);
        const long long bottom = std::max<long long>(clip.y, outer.y);
        const long long right = std::min<long long>(0LL + clip.x + clip.width, 0LL + outer.x + outer.width);
        const long long top = std::min<long long>(0LL + clip.y + clip.height, 0LL + outer.y + outer.height);
        clip.x = GLint(left);
        clip.y = GLint(bottom);
        clip.width = GLsizei(std::max(right - left, 0LL));
        clip.height = GLsizei(std::max(top - bottom, 0LL));
    }
    flush();
    s_aScissors.push_back(clip);
    applyScissor();
}

void GLStateCache::popScissor() {
    if (s_aScissors.empty()) {
        log("GLStateCache::popScissor: unbalanced pop ignored");
        return;
    }
    flush();
    s_aScissors.pop_back();
    applyScissor();
}

bool GLStateCache::currentScissor(ScissorBox& box) {
    if (s_aScissors.empty()) return false;
    box = s_aScissors.back();
    return true;
}

void GLStateCache::resetScissor() {
    flush();
    s_aScissors.clear();
    applyScissor();
}

std::vector<GLStateCache::ScissorBox> GLStateCache::takeScissors() {
    flush();
    std::vector<ScissorBox> clips;
    // The swap empties the stack before applyScissor looks at it, which is what switches the test
    // off.
    clips.swap(s_aScissors);
    applyScissor();
    return clips;
}

void GLStateCache::putScissors(std::vector<ScissorBox> clips) {
    flush();
    // Replaces the stack rather than adding to it: clips pushed since takeScissors() and not
    // popped are dropped.
    s_aScissors = std::move(clips);
    applyScissor();
}

void GLStateCache::applyScissor() {
    // Sends the innermost clip alone, since each push has already cut it to the outer ones.
    // Callers flush before changing the stack, so held quads keep their old clip.
    if (s_aScissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ScissorBox& clip = s_aScissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x, clip.y, clip.width, clip.height);
}

}  // namespace eng

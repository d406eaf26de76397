#include "engine/gl/GLStateCache.h"

namespace eng {
namespace {

// Values GL never reports, standing for "not known".
constexpr GLuint kUnknownName = 0xFFFFFFFFu;
constexpr GLenum kUnknownEnum = 0xFFFFFFFFu;
constexpr unsigned kUnknownFlags = 0xFFFFFFFFu;
constexpr unsigned kVertexAttribCount = 3;

}  // namespace

GLuint GLStateCache::s_uProgram = kUnknownName;
GLuint GLStateCache::s_auTexture[kTextureUnits] = {kUnknownName, kUnknownName, kUnknownName, kUnknownName};
unsigned GLStateCache::s_uActiveUnit = kUnknownFlags;
GLenum GLStateCache::s_eBlendSource = kUnknownEnum;
GLenum GLStateCache::s_eBlendDestination = kUnknownEnum;
unsigned GLStateCache::s_uAttribFlags = kUnknownFlags;

void GLStateCache::useProgram(GLuint program) {
    if (program == s_uProgram) return;
    s_uProgram = program;
    glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program) {
    if (program == s_uProgram) s_uProgram = kUnknownName;
    glDeleteProgram(program);
}

void GLStateCache::activeTexture(unsigned unit) {
    if (unit == s_uActiveUnit) return;
    s_uActiveUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
}

void GLStateCache::bindTexture2DN(unsigned unit, GLuint texture) {
    if (unit >= kTextureUnits) {
        s_uActiveUnit = kUnknownFlags;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    if (s_auTexture[unit] == texture) return;
    s_auTexture[unit] = texture;
    activeTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture) {
    for (GLuint& bound : s_auTexture)
        if (bound == texture) bound = kUnknownName;
    glDeleteTextures(1, &texture);
}

void GLStateCache::blendFunc(GLenum source, GLenum destination) {
    if (source == s_eBlendSource && destination == s_eBlendDestination) return;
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
    for (unsigned index = 0; index < kVertexAttribCount; ++index) {
        const unsigned bit = 1u << index;
        const bool wanted = (flags & bit) != 0;
        if (s_uAttribFlags != kUnknownFlags && ((s_uAttribFlags & bit) != 0) == wanted) continue;
        if (wanted)
            glEnableVertexAttribArray(index);
        else
            glDisableVertexAttribArray(index);
    }
    s_uAttribFlags = flags & ((1u << kVertexAttribCount) - 1);
}

void GLStateCache::invalidate() {
    s_uProgram = kUnknownName;
    for (GLuint& bound : s_auTexture) bound = kUnknownName;
    s_uActiveUnit = kUnknownFlags;
    s_eBlendSource = kUnknownEnum;
    s_eBlendDestination = kUnknownEnum;
    s_uAttribFlags = kUnknownFlags;
}

}  // namespace eng

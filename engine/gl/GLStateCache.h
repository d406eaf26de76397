#pragma once
// What the engine last asked of GL, so that a draw that wants the same program,
// texture, blend function or vertex attributes issues no GL call. Every draw of
// the engine goes through it; invalidate() forgets everything (after GL calls
// made behind its back, or when the engine is purged), so that the next request
// of each kind reaches GL. GL thread only.
#include <GLES2/gl2.h>

namespace eng {

class GLStateCache {
public:
    // Vertex attribute flags; the attribute index is the flag's bit number.
    enum VertexAttribFlag : unsigned {
        kVertexAttribFlagNone = 0,
        kVertexAttribFlagPosition = 1u << 0,
        kVertexAttribFlagColor = 1u << 1,
        kVertexAttribFlagTexCoords = 1u << 2,
    };
    static constexpr unsigned kTextureUnits = 4;

    static void useProgram(GLuint program);
    // Deletes a program; the cache forgets it when it was the current one.
    static void deleteProgram(GLuint program);
    static void bindTexture2D(GLuint texture) { bindTexture2DN(0, texture); }
    // Binds on texture unit `unit` (below kTextureUnits; larger units go to GL uncached).
    static void bindTexture2DN(unsigned unit, GLuint texture);
    // Deletes a texture; the cache forgets every binding of it.
    static void deleteTexture(GLuint texture);
    // (GL_ONE, GL_ZERO) switches blending off; any other pair switches it on.
    static void blendFunc(GLenum source, GLenum destination);
    // Enables the attributes whose flags are set and disables the others.
    static void enableVertexAttribs(unsigned flags);
    static void invalidate();

private:
    static void activeTexture(unsigned unit);

    static GLuint s_uProgram;
    static GLuint s_auTexture[kTextureUnits];
    static unsigned s_uActiveUnit;
    static GLenum s_eBlendSource;
    static GLenum s_eBlendDestination;
    static unsigned s_uAttribFlags;
};

}  // namespace eng

#pragma once
// What the engine last asked of GL, so that a draw that wants the same program,
// texture, blend function or vertex attributes issues no GL call. Every draw of
// the engine goes through it; invalidate() forgets everything (after GL calls
// made behind its back, or when the engine is purged), so that the next request
// of each kind reaches GL.
//
// The quad renderer holds quads back to draw them together. Every request here
// that changes GL's state draws them first, and so does flush(), which every GL
// call made past the cache (uploads, uniforms, clears, reads, the viewport, the
// line width) is preceded by: held quads are drawn under the state they were
// handed in with.
//
// The scissor stack is the one clip of everything that clips: a push clips to
// the intersection of its box with the current clip, a pop brings the outer
// clip back, and the scissor test is off while the stack is empty. Boxes are in
// physical pixels of the frame, lower-left origin. GL thread only.
#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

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
    // Draws the quads the quad renderer holds.
    static void flush();
    // Draws what is held, then forgets the state; the scissor stack stays and
    // is given to GL again (a new context starts without it).
    static void invalidate();

    struct ScissorBox {
        GLint x = 0;
        GLint y = 0;
        GLsizei width = 0;
        GLsizei height = 0;
        bool operator==(const ScissorBox& other) const {
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
    };
    // Negative sizes are taken as 0 (nothing is drawn inside such a clip).
    static void pushScissor(const ScissorBox& box);
    // An unbalanced pop is logged and ignored.
    static void popScissor();
    // The current clip; false (box untouched) while nothing clips.
    static bool currentScissor(ScissorBox& box);
    static size_t scissorDepth() { return s_aScissors.size(); }
    // Empties the stack and switches the test off (the engine's purge).
    static void resetScissor();
    // The clips in force, set aside (the stack left empty, the test off) while
    // drawing into another target, whose pixels they do not describe; then
    // put back in force.
    static std::vector<ScissorBox> takeScissors();
    static void putScissors(std::vector<ScissorBox> clips);

private:
    static void activeTexture(unsigned unit);
    static void applyScissor();

    static GLuint s_uProgram;
    static GLuint s_auTexture[kTextureUnits];
    static unsigned s_uActiveUnit;
    static GLenum s_eBlendSource;
    static GLenum s_eBlendDestination;
    static unsigned s_uAttribFlags;
    static std::vector<ScissorBox> s_aScissors;
};

}  // namespace eng

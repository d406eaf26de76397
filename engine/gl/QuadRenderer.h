#pragma once
// Textured quads drawn together. Consecutive quads that share program, texture
// (unit 0) and blend function are held and drawn in one draw call; whatever
// changes GL's state draws them first (the GL state cache and the uniform
// setters call flush(), and so do the clip, the clear, the pixel reads and the
// end of the frame), so the picture is the one drawing them one by one gives.
//
// A quad is handed in node space: it is taken through the model-view top at
// once (2D scene graphs keep that matrix affine) and drawn under the projection
// of the moment it came in, so quads of many nodes share one draw. Held quads
// are copies: the caller may change its own right after. Each flush counts one
// draw call (RenderStats); the callers count their bytes. With merging off
// (for comparing) every quad is drawn on its own. GL thread only.
#include <GLES2/gl2.h>

#include "engine/gl/VertexTypes.h"

namespace eng {

class GLProgram;

class QuadRenderer {
public:
    // Quads held at most before a draw (16-bit indices, 4 vertices a quad).
    static constexpr unsigned kMaxQuads = 4096;

    // The program must be linked; the texture may be 0.
    static void drawQuad(const GLProgram& program, GLuint texture, const BlendFunc& blend,
                         const V3F_C4B_T2F_Quad& quad);
    // Draws the quads held, in the order they came.
    static void flush();
    static unsigned getHeldQuads();
    // The indices of quads [from, to) at `indices` (6 a quad from quad 0 on:
    // tl, bl, tr; br, tr, bl, the two triangles of a quad's strip).
    static void fillIndices(GLushort* indices, unsigned from, unsigned to);
    // Points the position, colour and texture-coordinate attributes at quads
    // in client memory (the atlas draws its own quads this way).
    static void pointAttribsAt(const V3F_C4B_T2F_Quad* quads);

    static void setMerging(bool merging);
    static bool isMerging();
};

}  // namespace eng

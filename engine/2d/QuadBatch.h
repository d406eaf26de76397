#pragma once
// A run of sprite quads of one texture, program and blend function drawn in
// one draw call, handed to the quad renderer: runs of the same state one after
// another (and sprites of that state drawn around them) share the call. Each
// quad is a sprite's own (its texture rectangle, flips and anchor) placed
// anew: at a position, with a scale, colour and opacity of the caller's, so
// that one shared sprite (a digit glyph) may stand several times in a run,
// each time elsewhere and in another look. The sprite itself is not changed;
// its own position, scale, rotation, colour and opacity play no part.
//
// Quads are kept in the order they came and drawn in that order (a later quad
// over an earlier one), in the space of the model-view matrix at draw time.
// A sprite of another texture, program or blend function ends the run: the
// quads held are drawn first and a new run begins with it, so the picture is
// the one drawing the sprites one by one gives. Sprites without a texture or
// without a linked program add nothing. GL thread only.
#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Types.h"
#include "engine/gl/VertexTypes.h"

namespace eng {

class GLProgram;
class Sprite;

class QuadBatch {
public:
    // Quads of one draw call at most (16-bit indices, 4 vertices a quad); a
    // longer run is drawn in parts.
    static constexpr unsigned kMaxQuads = 4096;

    // The sprite's quad as the sprite lays it out, scaled about its anchor
    // point and put at `position`; the colour with the opacity as alpha
    // (multiplied into the colour when the sprite modifies RGB by opacity, as
    // the sprite does). False when nothing was added.
    bool add(const Sprite& sprite, const Vec2& position, float scaleX, float scaleY, const Color3B& color,
             uint8_t opacity);
    bool add(const Sprite& sprite, const Vec2& position, float scale, uint8_t opacity) {
        return add(sprite, position, scale, scale, Color3B(255, 255, 255), opacity);
    }
    // Hands the quads held to the quad renderer, drawn at its next flush, and
    // empties the run.
    void draw();
    // Empties the run without drawing.
    void clear() { m_aQuads.clear(); }
    unsigned getQuadCount() const { return unsigned(m_aQuads.size()); }

private:
    bool sameRun(const GLProgram* program, GLuint texture, const BlendFunc& blend) const;

    const GLProgram* m_pProgram = nullptr;  // not owned
    GLuint m_uTexture = 0;
    BlendFunc m_stBlend;
    std::vector<V3F_C4B_T2F_Quad> m_aQuads;
};

}  // namespace eng

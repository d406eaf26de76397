#pragma once
// The vertex layout of textured quads shared by sprites, batch nodes and the
// texture atlas, and the blend function a drawable carries. A vertex is 24 bytes
// (position 3 floats, colour 4 bytes, texture coordinates 2 floats), a quad 96.
#include <GLES2/gl2.h>

#include "engine/base/Types.h"

namespace eng {

struct Vertex3F {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

struct V3F_C4B_T2F {
    Vertex3F vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corner order: top left, bottom left, top right, bottom right, so that the four
// vertices in memory order draw as one triangle strip.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout is 24 bytes");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "quad layout is 96 bytes");

// Source and destination factors of glBlendFunc.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(GLenum source, GLenum destination) : src(source), dst(destination) {}
    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }
};

// For textures with premultiplied alpha (the engine's decoded images).
constexpr BlendFunc kBlendFuncAlphaPremultiplied(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
// For textures with straight alpha.
constexpr BlendFunc kBlendFuncAlphaNonPremultiplied(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
// Additive: the colour, weighted by its alpha, added to what is there (glows).
constexpr BlendFunc kBlendFuncAdditive(GL_SRC_ALPHA, GL_ONE);
// The same for premultiplied texels, whose colour carries the alpha already.
constexpr BlendFunc kBlendFuncAdditivePremultiplied(GL_ONE, GL_ONE);
// Blending off (GLStateCache::blendFunc disables GL_BLEND for this pair).
constexpr BlendFunc kBlendFuncDisable(GL_ONE, GL_ZERO);

}  // namespace eng

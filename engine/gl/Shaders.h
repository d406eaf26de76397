#pragma once
// GLSL sources of the engine's own programs. GLProgram puts its prefix (default
// float precision and the built-in uniform u_MVPMatrix) in front of each, so the
// sources only declare what is their own. Every fragment stage that samples
// reads "u_texture", which is left on texture unit 0.
namespace eng {
namespace shaders {

// Position, texture coordinates and vertex colour: the position times the
// model-view-projection matrix; colour and texture coordinates passed on as
// v_fragmentColor and v_texCoord. The standard vertex stage of textured drawing.
extern const char* const kPositionTextureColorVert;
// The texel times the vertex colour.
extern const char* const kPositionTextureColorFrag;
// The texel's luma (Rec. 601 weights: gray = dot(rgb, (0.299, 0.587, 0.114)))
// with its alpha, times the vertex colour.
extern const char* const kPositionTextureGrayFrag;
// An alpha-only texel: the vertex colour with its alpha times the texel's alpha.
extern const char* const kPositionTextureA8ColorFrag;
// Position and vertex colour, untextured: the colour as it stands.
extern const char* const kPositionColorVert;
extern const char* const kPositionColorFrag;
// Position only, and one colour for everything drawn: uniform u_color;
// points are u_pointSize pixels wide.
extern const char* const kPositionUColorVert;
extern const char* const kPositionUColorFrag;

}  // namespace shaders
}  // namespace eng

/*
 * Draws a sprite with its left and right edges highlighted and, when hurt, without blue. The edge
 * test measures in texels, so m_fTexWidth has to hold the width of the texture being drawn before
 * RunBeforeDraw uploads it.
 */
#include "XRender/XShaderStroke.h"

#include "XRender/XGLProgram.h"

namespace {

// At a width of 256 the neighbours lie 3 / 256 away on either side. An edge texel returns early,
// so the hurt tint never changes the outline.
const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float f_texWidth;\n"
    "uniform float f_texHeight;\n"
    "uniform float f_alpha;\n"
    "uniform float f_hurt;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    if (t.a >= 0.8) {\n"
    "        vec2 d = vec2(3.0 / f_texWidth, 0.0);\n"
    "        if (texture2D(u_texture, v_texCoord - d).a < 0.2\n"
    "            || texture2D(u_texture, v_texCoord + d).a < 0.2) {\n"
    "            gl_FragColor = vec4(1.0, 1.0, 0.4, t.a);\n"
    "            return;\n"
    "        }\n"
    "    }\n"
    "    gl_FragColor = f_hurt > 0.5 ? vec4(t.r, t.g, 0.0, t.a) : t;\n"
    "}\n";

}  // namespace

XShaderStroke::XShaderStroke() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderStroke)); }

XShaderStroke::~XShaderStroke() { Finish(m_pProgram, sizeof(XShaderStroke)); }

void XShaderStroke::RunBeforeDraw() {
    // f_texHeight and f_alpha go up too, though the stage reads neither.
    Upload(m_pProgram,
           {{m_nTexWidth, m_fTexWidth}, {m_nTexHeight, m_fTexHeight}, {m_nAlpha, m_fAlpha}, {m_nHurt, m_fHurt}});
}

// A linker may drop uniforms the stage does not read; their location is then -1, which GL ignores
// on upload.
void XShaderStroke::Reload() {
    if (!Rebuild(m_pProgram, kFragment,
                 {{&m_nTexWidth, "f_texWidth"},
                  {&m_nTexHeight, "f_texHeight"},
                  {&m_nAlpha, "f_alpha"},
                  {&m_nHurt, "f_hurt"}}))
        return;
    // The texture size is left alone, so a rebuild keeps the last one set.
    m_fAlpha = 0.01f;
    m_fHurt = 0.0f;
}

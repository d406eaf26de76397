/*
 * Paints a sprite's shape from its alpha alone; Reload builds the program and finds the f_alpha
 * uniform that RunBeforeDraw sends.
 */
#include "XRender/XShaderWhite.h"

#include "XRender/XGLProgram.h"

namespace {

const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float f_alpha;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    gl_FragColor = t.a <= 0.003 ? vec4(0.0) : vec4(t.a * f_alpha);\n"
    "}\n";

}  // namespace

XShaderWhite::XShaderWhite() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderWhite)); }

XShaderWhite::~XShaderWhite() { Finish(m_pProgram, sizeof(XShaderWhite)); }

void XShaderWhite::RunBeforeDraw() { Upload(m_pProgram, {{m_nAlpha, m_fAlpha}}); }

void XShaderWhite::Reload() {
    // Only a successful rebuild returns to full strength: a texel alpha of 0.5 then gives 0.5 in
    // all four channels.
    if (Rebuild(m_pProgram, kFragment, {{&m_nAlpha, "f_alpha"}})) m_fAlpha = 1.0f;
}

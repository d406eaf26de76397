/*
 * Replaces a texture's colours with one uniform colour, and takes alpha either from the texel or
 * from f_alpha. The public fields hold the values until RunBeforeDraw uploads them.
 */
#include "XRender/XShaderColor.h"

#include "XRender/XGLProgram.h"

namespace {

const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float f_alpha;\n"
    "uniform float f_cr;\n"
    "uniform float f_cg;\n"
    "uniform float f_cb;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    gl_FragColor = vec4(f_cr, f_cg, f_cb, f_alpha <= 0.003 ? t.a : f_alpha);\n"
    "}\n";

}  // namespace

XShaderColor::XShaderColor() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderColor)); }

XShaderColor::~XShaderColor() { Finish(m_pProgram, sizeof(XShaderColor)); }

void XShaderColor::RunBeforeDraw() {
    Upload(m_pProgram, {{m_nAlpha, m_fAlpha}, {m_nCr, m_fCr}, {m_nCg, m_fCg}, {m_nCb, m_fCb}});
}

void XShaderColor::Reload() {
    // Only the alpha returns to its default; the colour fields keep their values across a rebuild
    // and go up again at the next RunBeforeDraw.
    if (Rebuild(m_pProgram, kFragment, {{&m_nAlpha, "f_alpha"}, {&m_nCr, "f_cr"}, {&m_nCg, "f_cg"}, {&m_nCb, "f_cb"}}))
        m_fAlpha = 1.0f;
}

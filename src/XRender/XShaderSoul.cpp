/*
 * Recolours a sprite in one of three tints picked by f_hurt and fades it by f_alpha. Both values
 * wait in public fields until RunBeforeDraw uploads them.
 */
#include "XRender/XShaderSoul.h"

#include "XRender/XGLProgram.h"

namespace {

// Blue is replaced by the brightest channel, which also picks the curve for all three. A texel
// (0.4, 0.2, 0.1) becomes (0.4, 0.2, 0.4), then (0.56, 0.24, 0.56), and at f_hurt 0 shows as
// (0.28, 0.18, 0.56).
const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float f_alpha;\n"
    "uniform float f_hurt;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    vec3 c = vec3(t.r, t.g, max(t.r, max(t.g, t.b)));\n"
    "    c = c.z < 0.5 ? c * (1.0 + c) : c * (2.0 - c);\n"
    "    float a = t.a * f_alpha;\n"
    "    if (f_hurt < 0.3) {\n"
    "        gl_FragColor = vec4(0.5 * c.x, 0.75 * c.y, c.z, a);\n"
    "    } else if (f_hurt < 0.6) {\n"
    "        gl_FragColor = vec4(c.x, c.y, 0.0, a);\n"
    "    } else {\n"
    "        gl_FragColor = vec4(c.x, 0.25 * c.y, 0.25 * c.z, a);\n"
    "    }\n"
    "}\n";

}  // namespace

XShaderSoul::XShaderSoul() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderSoul)); }

XShaderSoul::~XShaderSoul() { Finish(m_pProgram, sizeof(XShaderSoul)); }

void XShaderSoul::RunBeforeDraw() { Upload(m_pProgram, {{m_nAlpha, m_fAlpha}, {m_nHurt, m_fHurt}}); }

void XShaderSoul::Reload() {
    if (!Rebuild(m_pProgram, kFragment, {{&m_nAlpha, "f_alpha"}, {&m_nHurt, "f_hurt"}})) return;
    m_fAlpha = 1.0f;
    m_fHurt = 0.0f;
}

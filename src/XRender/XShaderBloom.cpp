#include "XRender/XShaderBloom.h"

#include "XRender/XGLProgram.h"

namespace {

// The combination q = (blur * s + 1 - (1 - blur) * (1 - s)) * f_param, that
// is (blur + s) * f_param, is shown where it is at least as bright as the
// source; where it is darker it is scaled up to the source's brightness bO
// (by bO / bN). So the glow spreads into dark surroundings, nothing turns
// darker than its source, and a flat area shows its colour times 2 * f_param
// (unchanged at strength 0, 1.5 times at 100). Scaling every pixel by
// bO / bN would cancel f_param and keep black black: no glow at all. Alpha
// is the source's.
const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float f_texWidth;\n"
    "uniform float f_texHeight;\n"
    "uniform float f_param;\n"
    // The four samples at distance d along both diagonals.
    "vec4 corners(vec2 uv, vec2 d) {\n"
    "    vec2 e = vec2(d.x, -d.y);\n"
    "    return texture2D(u_texture, uv + d) + texture2D(u_texture, uv - d)\n"
    "         + texture2D(u_texture, uv + e) + texture2D(u_texture, uv - e);\n"
    "}\n"
    "void main() {\n"
    "    vec2 uv = v_texCoord;\n"
    "    vec2 step = vec2(1.0 / f_texWidth, 1.0 / f_texHeight);\n"
    "    vec4 s = texture2D(u_texture, uv);\n"
    "    vec4 sum = (4.0 * s + 3.0 * corners(uv, step) + 2.0 * corners(uv, 2.0 * step)\n"
    "              + corners(uv, 3.0 * step)) / 28.0;\n"
    "    const vec3 luma = vec3(0.299, 0.587, 0.114);\n"
    "    float bO = dot(s.rgb, luma);\n"
    "    vec3 q = (sum.rgb * s.rgb + 1.0 - (1.0 - sum.rgb) * (1.0 - s.rgb)) * f_param;\n"
    "    float bN = dot(q, luma);\n"
    "    vec3 rgb = bN < 1e-4 ? q : q * max(1.0, bO / bN);\n"
    "    gl_FragColor = vec4(rgb, s.a);\n"
    "}\n";

}  // namespace

XShaderBloom::XShaderBloom() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderBloom)); }

XShaderBloom::~XShaderBloom() { Finish(m_pProgram, sizeof(XShaderBloom)); }

void XShaderBloom::RunBeforeDraw() {
    Upload(m_pProgram, {{m_nTexWidth, m_fTexWidth}, {m_nTexHeight, m_fTexHeight}, {m_nParam, m_fParam}});
}

void XShaderBloom::Reload() {
    if (!Rebuild(m_pProgram, kFragment,
                 {{&m_nTexWidth, "f_texWidth"}, {&m_nTexHeight, "f_texHeight"}, {&m_nParam, "f_param"}}))
        return;
    m_fTexWidth = 1.0f;
    m_fTexHeight = 1.0f;
    m_fParam = 0.5f;
}

void XShaderBloom::UseShader() { Use(m_pProgram); }

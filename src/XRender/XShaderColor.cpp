#include "XRender/XShaderColor.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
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

XShaderColor::XShaderColor() : m_pProgram(XMemPool<XGLProgram>::TakeFromPool()) {
    try {
        Start(m_pProgram, sizeof(XShaderColor));
    } catch (...) {
        X_LOG_CATCH();
    }
}

XShaderColor::~XShaderColor() {
    if (m_pProgram) XMemLog::m_dwNew -= sizeof(XShaderColor);
}

void XShaderColor::RunBeforeDraw() {
    try {
        if (!m_pProgram) return;
        Upload({{m_nAlpha, m_fAlpha}, {m_nCr, m_fCr}, {m_nCg, m_fCg}, {m_nCb, m_fCb}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XShaderColor::Reload() {
    try {
        if (!m_pProgram) return;
        Build(*m_pProgram, kFragment);
        Locate(*m_pProgram, {{&m_nAlpha, "f_alpha"}, {&m_nCr, "f_cr"}, {&m_nCg, "f_cg"}, {&m_nCb, "f_cb"}});
        m_fAlpha = 1.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

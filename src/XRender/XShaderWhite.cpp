#include "XRender/XShaderWhite.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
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

XShaderWhite::XShaderWhite() : m_pProgram(XMemPool<XGLProgram>::TakeFromPool()) {
    try {
        Start(m_pProgram, sizeof(XShaderWhite));
    } catch (...) {
        X_LOG_CATCH();
    }
}

XShaderWhite::~XShaderWhite() {
    if (m_pProgram) XMemLog::m_dwNew -= sizeof(XShaderWhite);
}

void XShaderWhite::RunBeforeDraw() {
    try {
        if (!m_pProgram) return;
        Upload({{m_nAlpha, m_fAlpha}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XShaderWhite::Reload() {
    try {
        if (!m_pProgram) return;
        Build(*m_pProgram, kFragment);
        Locate(*m_pProgram, {{&m_nAlpha, "f_alpha"}});
        m_fAlpha = 1.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Makes an effect shader's program current for one draw and, when an owner is set, lets it upload
 * its values after the built-in uniforms.
 */
#include "XRender/XGLProgram.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XShader.h"
#include "engine/base/Log.h"

XGLProgram::XGLProgram() { XMemLog::m_dwNew += sizeof(XGLProgram); }

XGLProgram::~XGLProgram() { XMemLog::m_dwNew -= sizeof(XGLProgram); }

void XGLProgram::UseForDraw() const {
    try {
        use();
        setUniformsForBuiltins();
        if (m_pOwner) m_pOwner->RunBeforeDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGLProgram::OnException(const char* file, int line, const char* text) {
    eng::log("[XGLProgram::OnException]\n%s(%d) : %s", file, line, text);
}

bool XGLProgram::OnCreate() {
    // A reused program could still point to the shader of its previous use.
    m_pOwner = nullptr;
    return true;
}

void XGLProgram::OnRelease() {}

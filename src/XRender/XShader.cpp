/*
 * Keeps the table of live shaders and does the program work their subclasses share. A subclass
 * constructor takes a program and calls Start, which builds it through the subclass's Reload and
 * then registers the shader; Reload in turn calls Rebuild with the fragment source and the
 * uniforms to locate. ReloadAll repeats that step for the whole table. For a draw, the program has
 * to be current before Upload sends its values.
 */
#include "XRender/XShader.h"

#include <algorithm>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XGLProgram.h"
#include "engine/gl/Shaders.h"

XShader* XShader::m_apShader[XShader::kMaxShader] = {};
uint8_t XShader::m_byNum = 0;

void XShader::Release() {}

const char* XShader::GetShaderStr() { return nullptr; }

void XShader::InitForNode(eng::Node*, XGLProgram*) {}

XShader::~XShader() {
    try {
        XShader** end = m_apShader + m_byNum;
        XShader** entry = std::find(m_apShader, end, this);
        // A shader that never registered is not found, and the table stays as it is.
        if (entry == end) return;
        // Closing the gap keeps registration order: with three entries, removing index 1 moves
        // index 2 down, clears slot 2 and leaves m_byNum at 2.
        std::copy(entry + 1, end, entry);
        m_apShader[--m_byNum] = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XShader::ReloadAll() {
    try {
        for (uint8_t i = 0; i < m_byNum; ++i) m_apShader[i]->Reload();
    } catch (...) {
        X_LOG_CATCH();
    }
}

XGLProgram* XShader::TakeProgram() { return XMemPool<XGLProgram>::TakeFromPool(); }

void XShader::Start(XGLProgram*& program, uint32_t size) {
    try {
        if (!program) return;
        if (m_byNum >= kMaxShader) {
            XDirector::DebugLog("[XShader]The shader table is full (%d); the new shader stays without a program.",
                                int(kMaxShader));
            XMemPool<XGLProgram>::ReleaseToPool(program, __FILE__, __LINE__);
            return;
        }
        // Called from a subclass constructor's body, this virtual call already reaches that
        // subclass's Reload.
        Reload();
        m_apShader[m_byNum++] = this;
        XMemLog::m_dwNew += size;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XShader::Finish(const XGLProgram* program, uint32_t size) {
    if (program) XMemLog::m_dwNew -= size;
}

// Returns true even when compiling or linking failed, so callers still reset their values; false
// means no program or an exception.
bool XShader::Rebuild(XGLProgram* program, const char* fragment,
                      std::initializer_list<std::pair<int*, const char*>> uniforms) {
    try {
        if (!program) return false;
        // A failed compile or link is logged by the engine; the lookups then
        // report -1, as the engine gives them.
        if (program->initWithSources(eng::shaders::kPositionTextureColorVert, fragment)) {
            // Attribute bindings take effect only at link time, so all three come before link().
            program->bindAttribLocation(eng::GLProgram::kAttribNamePosition, eng::GLProgram::kAttribPosition);
            program->bindAttribLocation(eng::GLProgram::kAttribNameColor, eng::GLProgram::kAttribColor);
            program->bindAttribLocation(eng::GLProgram::kAttribNameTexCoords, eng::GLProgram::kAttribTexCoords);
            if (program->link()) program->updateUniforms();
        }
        program->m_pOwner = this;
        // Linking can move uniforms, so the locations are fetched again after every rebuild.
        for (const auto& uniform : uniforms) *uniform.first = program->uniformLocation(uniform.second);
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

void XShader::Upload(const XGLProgram* program, std::initializer_list<std::pair<int, float>> values) {
    try {
        if (!program) return;
        for (const auto& value : values) eng::GLProgram::setUniform1f(value.first, value.second);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XShader::Use(const XGLProgram* program) {
    try {
        if (!program) return;
        program->use();
        program->setUniformsForBuiltins();
    } catch (...) {
        X_LOG_CATCH();
    }
}

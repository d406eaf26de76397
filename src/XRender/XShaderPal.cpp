/*
 * Colours indexed textures through a palette, with transparency read from a separate texture.
 * Reload finds the two extra samplers, and RunBeforeDraw assigns their texture units while the
 * program is current.
 */
#include "XRender/XShaderPal.h"

#include "XBase/XCatch.h"
#include "XRender/XGLProgram.h"

namespace {

// The index and its lookup coordinate in high precision where the stage has
// it: 256 entries must stay apart.
const char* const kFragment =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "#define INDEX_PRECISION highp\n"
    "#else\n"
    "#define INDEX_PRECISION mediump\n"
    "#endif\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform sampler2D u_texAlpha;\n"
    "uniform sampler2D u_texPal;\n"
    "void main() {\n"
    "    INDEX_PRECISION float index = texture2D(u_texture, v_texCoord).a;\n"
    "    lowp vec4 colour = texture2D(u_texPal, vec2(index, 0.0));\n"
    "    lowp float alpha = texture2D(u_texAlpha, v_texCoord).a;\n"
    "    gl_FragColor = vec4(colour.rgb, alpha);\n"
    "}\n";

}  // namespace

XShaderPal::XShaderPal() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderPal)); }

XShaderPal::~XShaderPal() { Finish(m_pProgram, sizeof(XShaderPal)); }

// Samplers take integer uniforms, so the float-only Upload cannot serve here. In the lookup, index
// 128 gives 128 / 255, which falls at 128.5 of 256 texels, inside entry 128; index 255 gives
// exactly 1.0, so the palette texture has to clamp at its edge.
void XShaderPal::RunBeforeDraw() {
    try {
        if (!m_pProgram) return;
        eng::GLProgram::setUniform1i(m_nTexAlpha, 1);
        eng::GLProgram::setUniform1i(m_nTexPal, 2);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// No stored values need resetting, so the result of Rebuild is not used.
void XShaderPal::Reload() { Rebuild(m_pProgram, kFragment, {{&m_nTexAlpha, "u_texAlpha"}, {&m_nTexPal, "u_texPal"}}); }

void XShaderPal::UseShader() { Use(m_pProgram); }

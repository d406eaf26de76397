/*
 * Distorts a picture by shifting each texture read along a sine pattern whose strength wanders
 * from draw to draw. RunBeforeDraw advances both offsets and uploads them, so calling it twice for
 * one draw moves the haze twice.
 */
#include "XRender/XShaderHeat.h"

#include "XBase/XCatch.h"
#include "XRender/XGLProgram.h"
#include "platform/Random.h"

namespace {

// The shift stays small: with an offset of 0.95 it is at most 0.00475 of the picture, about 6
// pixels across 1280.
const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float f_texOffsetX;\n"
    "uniform float f_texOffsetY;\n"
    "void main() {\n"
    "    vec2 uv = v_texCoord;\n"
    "    vec2 wave = vec2(sin(100.0 * uv.x * uv.x), sin(100.0 * uv.y * uv.y));\n"
    "    gl_FragColor = texture2D(u_texture, uv + wave * 0.005 * vec2(f_texOffsetX, f_texOffsetY));\n"
    "}\n";

// One offset's move; out of bounds the step always turns, else one time in `chance`.
void Drift(float& offset, float& step, long chance) {
    // The move comes before the test, so an offset may pass the bound by one step: 0.93 + 0.03
    // gives 0.96, the step turns, and the next draw is back at 0.93.
    offset += step;
    if (offset < -0.95f || offset > 0.95f || plat::nextRandom() % chance == 0) step = -step;
}

}  // namespace

float XShaderHeat::m_fStepX = 0.03f;
float XShaderHeat::m_fStepY = 0.04f;

XShaderHeat::XShaderHeat() : m_pProgram(TakeProgram()) { Start(m_pProgram, sizeof(XShaderHeat)); }

XShaderHeat::~XShaderHeat() { Finish(m_pProgram, sizeof(XShaderHeat)); }

void XShaderHeat::RunBeforeDraw() {
    try {
        if (!m_pProgram) return;
        Drift(m_fTexOffsetX, m_fStepX, 20);
        Drift(m_fTexOffsetY, m_fStepY, 10);
        Upload(m_pProgram, {{m_nTexOffsetX, m_fTexOffsetX}, {m_nTexOffsetY, m_fTexOffsetY}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XShaderHeat::Reload() {
    if (!Rebuild(m_pProgram, kFragment, {{&m_nTexOffsetX, "f_texOffsetX"}, {&m_nTexOffsetY, "f_texOffsetY"}})) return;
    m_fTexOffsetX = 0.0f;
    m_fTexOffsetY = 0.0f;
}

void XShaderHeat::UseShader() { Use(m_pProgram); }

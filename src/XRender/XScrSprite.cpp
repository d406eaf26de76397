/*
 * Draws the whole screen as one sprite, with a zoom and an optional shader effect. A frame calls
 * BeginRTT, draws its content, then calls GetScreen and OnDraw. With SCR_EFFECT set, GetScreen
 * captures the back buffer into m_stScrTex; otherwise the content goes into m_stRTT between
 * BeginRTT and GetScreen. OnDraw sets the zoom and visits the sprite, and draw picks the program.
 * m_byRTTState is 0 before the render texture is made, 255 when it is in use and 254 when making
 * it failed.
 */
#include "XRender/XScrSprite.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDirector.h"
#include "XRender/XGLProgram.h"
#include "XRender/XShaderBloom.h"
#include "XRender/XShaderHeat.h"
#include "engine/base/Log.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/QuadRenderer.h"

// ShowBackBuffer sets this to 1 / SCR_SCALE. The zoom is the separate m_fScrScale, and back-buffer
// mode multiplies the two.
float fScrScale = 1.0f;

float XScrSprite::m_fScrScale = 1.0f;
uint8_t XScrSprite::m_byShaderType = 0;
uint8_t XScrSprite::m_byShaderParam = 0;
uint8_t XScrSprite::m_bySimpleMode = 255;
uint8_t XScrSprite::m_byReloadID = 0;
uint8_t XScrSprite::m_byScrSprNum = 0;
// Goes up when m_byReloadID reaches 0, and so numbers the countdowns; each sprite keeps the number
// of its last one in m_dwRebuiltIn.
uint32_t XScrSprite::s_dwCountdowns = 0;

namespace {

const float kNoZoom = 0.00001f;

bool Zoomed() { return std::fabs(XScrSprite::m_fScrScale - 1.0f) > kNoZoom; }

// Back-buffer mode captures and draws only with a zoom or an effect.
bool BackBufferBusy() { return Zoomed() || XScrSprite::m_byShaderType != 0; }

// Turns an unlinked program into null, on which draw returns without drawing.
const eng::GLProgram* Linked(const XGLProgram* program) {
    return program && program->isLinked() ? program : nullptr;
}

}  // namespace

XScrSprite::XScrSprite() {
    try {
        ShowBackBuffer();
        ++m_byScrSprNum;
        m_byScrSprID = m_byScrSprNum;
        // Made during a countdown, it is new already; else the next one counts.
        m_dwRebuiltIn = m_byReloadID ? s_dwCountdowns : s_dwCountdowns - 1;
    } catch (...) {
        X_LOG_CATCH();
    }
}

XScrSprite::~XScrSprite() {
    try {
        --m_byScrSprNum;
        // The textures shown are members or die with them: let go before they do.
        OnRelease();
        m_stRTT.releaseGLObjects();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrSprite::ShowBackBuffer() {
    m_stScrTex.InitWithBackBuffer();
    m_stScrTex.setAntiAliasTexParameters();
    initWithTexture(&m_stScrTex, eng::Rect(0, 0, SCRPIX_W, SCRPIX_H));
    m_byLoaded = 1;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(eng::Vec2(float(SCR_W >> 1), float(SCR_H >> 1)));
    fScrScale = float(1.0 / SCR_SCALE);
    setScaleX(fScrScale);
    // GL keeps the bottom row of a captured image first, so the negative y scale turns the picture
    // upright.
    setScaleY(-fScrScale);
    m_byRTTState = 0;
}

void XScrSprite::BeginRTT() {
    try {
        if (SCR_EFFECT) return;
        if (RebuildDue()) {
            if (m_byRTTState) Rebuild();
            // The number is stored before it can go up. With m_byReloadID at 2, the first sprite
            // brings it to 1 and the second to 0; both have stored the same number by then.
            m_dwRebuiltIn = s_dwCountdowns;
            if (--m_byReloadID == 0) ++s_dwCountdowns;
            MakeRTT();
            return;
        }
        if (m_byRTTState == 255)
            m_stRTT.begin();
        else if (m_byRTTState == 0)
            MakeRTT();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrSprite::Rebuild() {
    eng::Sprite::cleanup();
    OnRelease();
    ShowBackBuffer();
    // ShowBackBuffer has already moved the sprite to m_stScrTex, so it no longer shows the texture
    // released here.
    m_stRTT.releaseGLObjects();
}

void XScrSprite::MakeRTT() {
    m_byRTTState = 255;
    if (m_stRTT.initWithWidthAndHeight(SCR_W, SCR_H, eng::Texture2D::PixelFormat::RGBA8888, 0)) {
        eng::Texture2D* texture = m_stRTT.getTexture();
        if (texture) texture->setAntiAliasTexParameters();
        m_stRTT.setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_stRTT.setPosition(eng::Vec2(float(SCR_W >> 1), float(SCR_H >> 1)));
        if (initWithTexture(texture)) {
            // The frame that makes the render texture is already drawn into it, so drawing begins
            // here as it does in BeginRTT.
            m_stRTT.begin();
            return;
        }
    }
    // With 254, BeginRTT does not try again at each frame and OnDraw draws nothing; a due rebuild
    // makes a new attempt.
    m_byRTTState = 254;
}

void XScrSprite::GetScreen() {
    try {
        if (SCR_EFFECT) {
            if (BackBufferBusy()) m_stScrTex.GetBackBuffer();
            return;
        }
        // The isDrawing test keeps end paired with a begin that really ran.
        if (m_byRTTState != 254 && m_stRTT.isDrawing()) m_stRTT.end();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrSprite::OnDraw() {
    try {
        if (SCR_EFFECT) {
            // A zoom of 1.5 with SCR_SCALE 2 gives 1.5 * 0.5 = 0.75.
            if (BackBufferBusy()) DrawZoomed(m_fScrScale * fScrScale);
            return;
        }
        if (m_byRTTState != 254) DrawZoomed(m_fScrScale);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScrSprite::DrawZoomed(float zoom) {
    setScaleX(zoom);
    setScaleY(-zoom);
    visit();
}

void XScrSprite::draw() {
    try {
        if (m_pBatchNode) eng::log("XScrSprite::draw: a screen sprite in a batch node");
        const eng::GLProgram* program = ChooseProgram();
        if (!program) return;
        const GLuint texture = m_pTexture ? m_pTexture->getName() : 0;
        eng::GLStateCache::bindTexture2DN(1, texture);
        eng::QuadRenderer::drawQuad(*program, texture, m_stBlendFunc, m_stQuad);
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) eng::log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, "draw", __LINE__);
        XMemLog::m_dwUpdate += sizeof(m_stQuad);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XShaderBloom& XScrSprite::Bloom() {
    // Made at the first call and shared by all screen sprites.
    static XShaderBloom s_oBloom;
    return s_oBloom;
}

XShaderHeat& XScrSprite::Heat() {
    static XShaderHeat s_oHeat;
    return s_oHeat;
}

const eng::GLProgram* XScrSprite::ChooseProgram() {
    // Without a texture the effect is ignored and the plain program is used.
    switch (m_pTexture ? m_byShaderType : 0) {
        case 1:
            return BloomProgram();
        case 2:
            return HeatProgram();
        default:
            return TakeDrawProgram();
    }
}

const eng::GLProgram* XScrSprite::BloomProgram() {
    XShaderBloom& bloom = Bloom();
    bloom.UseShader();
    // Maps 0 to 100 onto 0.5 to 0.75: 40 gives 40 * 0.25 * 0.01 + 0.5 = 0.6. A larger value is cut
    // to 100 and keeps this 0.75, which the formula also gives for 100.
    float param = 0.75f;
    if (m_byShaderParam > 100)
        m_byShaderParam = 100;
    else
        param = m_byShaderParam * 0.25f * 0.01f + 0.5f;
    bloom.m_fTexWidth = SCRPIX_W;
    bloom.m_fTexHeight = SCRPIX_H;
    bloom.m_fParam = param;
    bloom.RunBeforeDraw();
    return Linked(bloom.m_pProgram);
}

// Unlike the bloom, this effect does not read m_byShaderParam.
const eng::GLProgram* XScrSprite::HeatProgram() {
    XShaderHeat& heat = Heat();
    heat.UseShader();
    heat.RunBeforeDraw();
    return Linked(heat.m_pProgram);
}

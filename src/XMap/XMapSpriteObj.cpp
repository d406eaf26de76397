/*
 * Draws and animates a single map decoration, either a counted texture or an effect the entry
 * deletes itself. The kind byte decides which union member is valid, so drawing, stepping and
 * cleaning up all test it first. The map's Draw asks the camera for a screen position and draws
 * only when it gets one, while the other Draw works out the position from its arguments.
 */
#include "XMap/XMapSpriteObj.h"

#include <cstdint>

#include "Game/XGameStateManger.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/XEffect.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XMap/XMap.h"

namespace {

constexpr int kEndlessZone = 11;   // the zone kind whose copies wrap ahead
const eng::Color3B kWhite{255, 255, 255};

// The camera's 0 is screen-fixed; an entry's 0 moves with the world.
int CameraParallax(int32_t parallax) { return parallax ? parallax : 1000; }

}  // namespace

XMapSpriteObj::XMapSpriteObj() : m_pEffect(nullptr) { XMemLog::m_dwNew += uint32_t(sizeof(XMapSpriteObj)); }

XMapSpriteObj::~XMapSpriteObj() {
    Cleanup();
    XMemLog::m_dwNew -= uint32_t(sizeof(XMapSpriteObj));
}

void XMapSpriteObj::Reset() {
    try {
        m_nW = m_nH = m_nX = m_nY = m_nOffX = m_nOffY = m_nParallax = m_nWrapStep = 0;
        Cleanup();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The kind picks the union member to let go of and turns empty afterwards, so a second call, such
// as the destructor's after Reset, finds nothing to release.
void XMapSpriteObj::Cleanup() {
    try {
        if (m_byKind == KIND_TEXTURE) {
            XDrawTex* tex = XDrawTex::m_oapTex[m_wTexID];
            if (tex && tex->m_dwRef) tex->DelRef();
        } else if (m_byKind == KIND_EFFECT && m_pEffect) {
            m_pEffect->DelGameEffect();
        }
        m_pEffect = nullptr;
        m_byKind = KIND_EMPTY;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMapSpriteObj::Draw() {
    try {
        if (m_byKind == KIND_TEXTURE) DrawTexture();
        if (m_byKind == KIND_EFFECT && m_pEffect) DrawEffect();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMapSpriteObj::DrawTexture() {
    // The texture's own x offset is not applied here, only the panel view's.
    float x = float(m_nX), y = float(m_nY + m_nOffY);
    if (!XCamera::Instance()->GetRenderPos(x, y, m_nW, m_nH, CameraParallax(m_nParallax))) {
        WrapAhead();
        return;
    }
    // A row without a texture object has nothing to draw.
    XDrawTex* tex = XDrawTex::m_oapTex[m_wTexID];
    // Half the width is added to x only, and the casts drop fractions: x 10.7 and width 101 give
    // 10 + 50 = 60.
    if (tex) tex->Draw(float(int(x) + m_nW / 2), float(int(y)), 1.0f, kWhite, 255, false);
}

// Moves the copy by one step per call. With half a screen of 400 and a scroll of 1000, a copy at
// 300 with width 200 ends at 500, below 600, and jumps. The 64-bit sum cannot overflow.
void XMapSpriteObj::WrapAhead() {
    XMap* map = XGameStateManger::GetCurrMap();
    if (!map || map->GetIZType() != kEndlessZone) return;
    if (int64_t(m_nX) + m_nW < int64_t(map->m_nScrollX) - SCR_W / 2) m_nX += m_nWrapStep;
}

void XMapSpriteObj::DrawEffect() {
    float x = float(m_nX + m_nOffX), y = float(m_nY + m_nOffY);
    if (XCamera::Instance()->GetRenderPos(x, y, m_nW, m_nH, CameraParallax(m_nParallax)))
        m_pEffect->OnGameEffectDraw(float(int(x)), float(int(y)), 1.0f, 255);
}

void XMapSpriteObj::Draw(float ox, float oy, float sx, float sy, unsigned char alpha, float dx) {
    try {
        if (m_byKind != KIND_TEXTURE) return;
        XDrawTex* tex = XDrawTex::m_oapTex[m_wTexID];
        if (!tex) return;
        float x = ox + dx + float(m_nX + m_nOffX) * sx;
        // The factor applies to the finished x, origin and shift included: 100 + 20 + 200 * 0.5 is
        // 220, and parallax 500 makes it 110.
        if (m_nParallax) x *= float(m_nParallax * 0.001);
        const float y = float(m_nY + m_nOffY) * sy + oy;
        tex->Draw(x, y, sx, sy, kWhite, alpha, false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMapSpriteObj::OnFrame() {
    try {
        if (m_byKind != KIND_EFFECT || !m_pEffect || m_pEffect->m_stAni.m_wAniID == XAnimation::kNone) return;
        float x = float(m_nX), y = float(m_nY);
        if (XCamera::Instance()->GetRenderPos(x, y, m_nW, m_nH, CameraParallax(m_nParallax))) m_pEffect->m_stAni.OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

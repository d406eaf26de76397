#include "XUI/Control/XScreen.h"

#include <cmath>

#include "XBase/XCatch.h"
#include "XRender/XDesignClip.h"

bool XScreen::OnCreate() {
    try {
        if (!XPooledWindow<XScreen>::OnCreate()) return false;
        // A new window counts 100 ticks towards 0 until a Show call comes first.
        m_byType = GROW_LEFT;
        m_dwTicksLeft = 100;
        m_fCurRatio = 0.0f;
        m_fTargetRatio = 0.0f;
        m_fClipX = 0.0f;
        m_fClipY = 0.0f;
        m_fClipW = 100.0f;
        m_fClipH = 100.0f;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XScreen::OnFrame() {
    try {
        XPooledWindow<XScreen>::OnFrame();
        if (!m_dwTicksLeft) return;
        m_fCurRatio += (m_fTargetRatio - m_fCurRatio) / float(m_dwTicksLeft);
        if (--m_dwTicksLeft == 0) m_fCurRatio = m_fTargetRatio;
        RecomputeClip();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScreen::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        // Intersected with any clip in force, which comes back after.
        XDesignClip::Push(scale * m_fClipX + x, scale * m_fClipY + y, scale * m_fClipW, scale * m_fClipH);
        XPooledWindow<XScreen>::OnDraw(x, y, scale, alpha);
        XDesignClip::Pop();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScreen::ShowSeto(float ratio) {
    try {
        m_fCurRatio = ratio;
        m_fTargetRatio = ratio;
        m_dwTicksLeft = 0;
        RecomputeClip();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScreen::ShowGotoF(float ratio, uint32_t ticks) {
    try {
        if (!ticks) ShowSeto(ratio);
        m_fTargetRatio = ratio;
        m_dwTicksLeft = ticks;
        RecomputeClip();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XScreen::IsShowing() const {
    try {
        return std::fabs(m_fCurRatio - m_fTargetRatio) > 0.00001f;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XScreen::RecomputeClip() {
    const float r = m_fCurRatio;
    switch (m_byType) {
        case GROW_LEFT:
            SetClip(m_fX, m_fY, m_fW * r, m_fH);
            break;
        case GROW_TOP:
            SetClip(m_fX, m_fY + m_fH * (1.0f - r), m_fW, m_fH * r);
            break;
        case GROW_RIGHT:
            SetClip(m_fX + m_fW * (1.0f - r), m_fY, m_fW * r, m_fH);
            break;
        case GROW_BOTTOM:
            SetClip(m_fX, m_fY, m_fW, m_fH * r);
            break;
        default:
            break;
    }
}

void XScreen::SetClip(float x, float y, float w, float h) {
    m_fClipX = x;
    m_fClipY = y;
    m_fClipW = w;
    m_fClipH = h;
}

#include "XUI/Control/XScreen.h"

#include <cmath>

#include <tinyxml2.h>

#include "XEvent/XEventID.h"
#include "XRender/XDesignClip.h"
#include "XRender/XDirector.h"

namespace {

// The game clock in milliseconds, the one the configuration's tick count reads.
uint32_t GameClock() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

}  // namespace

bool XScreen::OnCreate() {
    if (!XPooledWindow<XScreen>::OnCreate()) return false;
    // Counting from the start: a window nobody moves fills its first 100 ticks
    // with XSCREEN_CHANGE and ends them with XSCREEN_SHOWEND.
    m_byMode = MODE_TICKS;
    m_byType = GROW_LEFT;
    m_dwTicksLeft = FRESH_TICKS;
    m_dwLastTime = 0;
    m_dwEndTime = 0;
    m_fCurRatio = 0.0f;
    m_fTargetRatio = 0.0f;
    SetClip(0.0f, 0.0f, 100.0f, 100.0f);
    return true;
}

bool XScreen::InitByXml(tinyxml2::XMLElement* element) {
    if (!XPooledWindow<XScreen>::InitByXml(element)) return false;
    unsigned type = 0;
    if (element->QueryUnsignedAttribute("type", &type) != tinyxml2::XML_SUCCESS) type = 0;
    m_byType = static_cast<uint8_t>(type);
    return true;
}

void XScreen::OnFrame() {
    XPooledWindow<XScreen>::OnFrame();
    if (!m_dwTicksLeft) {
        const uint32_t now = GameClock();
        if (m_dwEndTime < now) {
            if (!m_dwEndTime) return;
            m_dwEndTime = 0;
            m_fCurRatio = m_fTargetRatio;
            RecomputeClip();
            RaiseEvent(XSCREEN_SHOWEND);
            return;
        }
        if (m_byMode == MODE_TICKS) return;
        StepTime(now);
    } else if (m_byMode == MODE_TICKS) {
        StepTicks();
    }
    RecomputeClip();
}

void XScreen::StepTicks() {
    m_fCurRatio += (m_fTargetRatio - m_fCurRatio) / float(m_dwTicksLeft);
    if (--m_dwTicksLeft == 0) {
        m_fCurRatio = m_fTargetRatio;
        RaiseEvent(XSCREEN_SHOWEND);
    }
}

void XScreen::StepTime(uint32_t now) {
    // Unsigned differences: a clock that wraps still counts forward.
    const uint32_t dwSpan = m_dwEndTime - m_dwLastTime;
    // A move of no length seen in the frame it began in waits for the clock
    // to pass its end, which snaps it.
    if (dwSpan) m_fCurRatio += (m_fTargetRatio - m_fCurRatio) * float(now - m_dwLastTime) / float(dwSpan);
    m_dwLastTime = now;
}

void XScreen::OnDraw(float x, float y, float scale, uint8_t alpha) {
    // Intersected with the clip of any enclosing window, which comes back after.
    XDesignClip::Push(scale * m_fClipX + x, scale * m_fClipY + y, scale * m_fClipW, scale * m_fClipH);
    XPooledWindow<XScreen>::OnDraw(x, y, scale, alpha);
    XDesignClip::Pop();
}

void XScreen::ShowSeto(float ratio) {
    m_fCurRatio = ratio;
    m_fTargetRatio = ratio;
    m_dwTicksLeft = 0;
    m_dwEndTime = 0;
    RecomputeClip();
}

void XScreen::ShowGotoF(float ratio, uint32_t ticks) {
    m_byMode = MODE_TICKS;
    m_fTargetRatio = ratio;
    m_dwTicksLeft = ticks;
    m_dwEndTime = 0;
    if (!ticks) ShowSeto(ratio);
    RecomputeClip();
}

void XScreen::ShowGotoT(float ratio, uint32_t ms) {
    const uint32_t now = GameClock();
    m_byMode = MODE_TIME;
    m_fTargetRatio = ratio;
    m_dwLastTime = now;
    m_dwEndTime = now + ms;
    m_dwTicksLeft = 0;
    RecomputeClip();
}

bool XScreen::IsShowing() const { return std::fabs(m_fCurRatio - m_fTargetRatio) > 0.00001f; }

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
    RaiseEvent(XSCREEN_CHANGE);
}

void XScreen::SetClip(float x, float y, float w, float h) {
    m_fClipX = x;
    m_fClipY = y;
    m_fClipW = w;
    m_fClipH = h;
}

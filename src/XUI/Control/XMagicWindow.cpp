/*
 * Scales a background picture tick by tick and then holds it, raising events at the turns. SetInfo
 * sets the start scale, the step and the tick count; OnFrame spends the scaling ticks first and
 * the hold ticks after, and DrawPicture applies the scale reached. SetInfo also gives the picture
 * its anchor, so the picture has to be there before that call.
 */
#include "XUI/Control/XMagicWindow.h"

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XUI/XUIManger.h"

namespace {

// The picture's anchor for each alignment: its left, centre or right point, halfway up.
const float kAnchorX[] = {0.0f, 0.5f, 1.0f};

bool InLayer(int8_t layer) { return layer >= 0 && layer < XUIManger::LAYER_COUNT; }

}  // namespace

bool XMagicWindow::OnCreate() {
    try {
        m_byAlign = ALIGN_PLAIN;
        m_fCurScale = 1.0f;
        m_fScaleStep = 1.0f;
        m_nTicksLeft = 0;
        m_nHoldTicks = 0;
        return XPooledWindow<XMagicWindow>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMagicWindow::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (element && XPooledWindow<XMagicWindow>::InitByXml(element)) return true;
        XDirector::DebugLog("[ERROR]XMagicWindow::InitByXml is faild!");
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMagicWindow::SetPosition(float x, float y) {
    try {
        m_fX = x;
        m_fY = y;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The range check also guards the index into kAnchorX. From 2.0 to 1.0 over 10 ticks the step is
// 0.1; with 0 ticks the division is skipped and the picture stays at `from`. The hold count is not
// touched here.
void XMagicWindow::SetInfo(uint8_t align, int16_t ticks, float from, float to) {
    try {
        if (align > ALIGN_RIGHT) return;
        m_byAlign = align;
        if (!m_pBgSprite) return;
        m_pBgSprite->setAnchorPoint(eng::Vec2(kAnchorX[align], 0.5f));
        m_fCurScale = from;
        m_nTicksLeft = ticks;
        if (ticks) m_fScaleStep = (from - to) / float(ticks);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Hidden time does not count. With 3 scaling and 2 hold ticks, the third shown frame raises
// MIGIC_STOP and the fifth MIGIC_END, as a frame takes one step of one kind.
void XMagicWindow::OnFrame() {
    try {
        if (!IsShown()) return;
        XPooledWindow<XMagicWindow>::OnFrame();
        if (m_nTicksLeft)
            StepScaling();
        else if (m_nHoldTicks)
            StepHold();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMagicWindow::StepScaling() {
    const int16_t nWas = m_nTicksLeft;
    m_fCurScale -= m_fScaleStep;
    if (nWas > 1) {
        m_nTicksLeft = int16_t(nWas - 1);
        return;
    }
    // Counted down to 0, or a count below 0, which ends after its first tick.
    m_nTicksLeft = 0;
    if (nWas == 1 && m_nHoldTicks) RaiseEvent(MIGIC_STOP);
    HoldOrEnd();
}

void XMagicWindow::StepHold() {
    // In full width: a hold at the bottom of its range ends rather than wraps.
    const int nLeft = m_nHoldTicks - 1;
    // Stored before the event is raised, so a new hold set by a handler stays.
    m_nHoldTicks = int16_t(nLeft > 0 ? nLeft : 0);
    if (nLeft <= 0) RaiseEvent(MIGIC_END);
}

void XMagicWindow::HoldOrEnd() {
    if (m_nHoldTicks > 0) return;
    m_nHoldTicks = 0;
    RaiseEvent(MIGIC_END);
}

void XMagicWindow::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        if (m_byAlign <= ALIGN_RIGHT) {
            if (m_pBgSprite) DrawPicture(x, y, scale, alpha);
            return;
        }
        if (m_pBgSprite) m_pBgSprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        XPooledWindow<XMagicWindow>::OnDraw(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMagicWindow::DrawPicture(float x, float y, float scale, uint8_t alpha) {
    GetWEAlpha(alpha);
    GetWEScale(scale);
    // The offset matches the anchor: at x 100 and width 40 the point is 100, 120 or 140 for left,
    // centre or right. A window with a layer number in range has its own position left unscaled,
    // while the picture's size takes the scale in both cases.
    const double dX = m_fX + m_fW * 0.5 * m_byAlign;
    const double dY = m_fY + m_fH * 0.5;
    const double dUnit = InLayer(m_cLayer) ? 1.0 : scale;
    m_pBgSprite->setPosition(eng::Vec2(float(dX * dUnit + x), float(dY * dUnit + y)));
    m_pBgSprite->setScaleX(m_fSprScaleX * scale * m_fCurScale);
    m_pBgSprite->setScaleY(m_fSprScaleY * scale * m_fCurScale);
    m_pBgSprite->setOpacity(alpha);
    m_pBgSprite->visit();
}

/*
 * Moves, values and draws a horizontal slider around one number, m_fPos, the knob's distance from
 * the window's left edge before scaling. Touches change it and pass through MovedFrom, which
 * clamps it and raises the event; scripts set it through SetCurrPrec, which does neither. Drawing
 * turns the same number into the track's length and the knob's place. m_byChildTouch links the
 * touch methods to the drawing: it lets moves through and selects the dragged knob.
 */
#include "XUI/Control/XSlider.h"

#include <tinyxml2.h>

#include <cmath>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/XShowUILine.h"
#include "engine/base/Touch.h"

namespace {

// The knob frame the attribute `name` gives, into `slot`; true when the
// attribute is absent. The attribute's name is the word the log uses.
bool ReadKnob(const tinyxml2::XMLElement& element, const char* name, XSprite*& slot) {
    const char* frame = element.Attribute(name);
    if (!frame) return true;
    // The old sprite goes before the new one is made, so an attribute read into a filled slot
    // leaves no sprite behind. If making fails, the slot ends up null.
    XControlPicture::Drop(slot);
    slot = XControlPicture::Make(&XControlPicture::OfFrame, frame, "[ERROR]XSlider::InitByXml create %s [%s] is faild!",
                                 name, frame);
    return slot != nullptr;
}

}  // namespace

bool XSlider::OnCreate() {
    try {
        // The pointers are only cleared here, not dropped, so sprites of an earlier use must
        // already have gone through ReleaseOwned.
        m_pUpSpr = nullptr;
        m_pDownSpr = nullptr;
        m_pDisabledSpr = nullptr;
        m_fPos = 0.0f;
        m_fBtnHalfW = 0.0f;
        m_fBtnHalfH = 0.0f;
        m_stLastTouch = eng::Vec2();
        return XPooledWindow<XSlider>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int XSlider::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !IsShown()) return 0;
        const eng::Vec2 point = touch->getLocationInView();
        if (!InGrabArea(point)) return 0;
        // A disabled slider still answers 1 for a touch in its grab area, but starts no drag and
        // keeps its position.
        if (!m_byTouchEnable) return 1;
        m_byChildTouch = 1;
        m_stLastTouch = point;
        const float fBefore = m_fPos;
        // The knob jumps to the finger. With the window at x 100, width 200 and half a knob of 15,
        // a touch at 310 gives 210, which MovedFrom cuts to 200.
        m_fPos = point.x - m_fX;
        MovedFrom(fBefore);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XSlider::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !m_byChildTouch) return;
        const eng::Vec2 point = touch->getLocationInView();
        const float fBefore = m_fPos;
        // Adds only the step since the last point, to a position that is already clamped. At 195
        // of 200, a step of +20 ends at 200; a following step of -5 gives 195 at once, although
        // the finger is still beyond the end.
        m_fPos += point.x - m_stLastTouch.x;
        m_stLastTouch = point;
        MovedFrom(fBefore);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSlider::ccTouchEnded(eng::Touch*, eng::Event*) {
    try {
        m_byChildTouch = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XSlider::InitByXml(tinyxml2::XMLElement* element) {
    try {
        // The common attributes come first, because the track's stretch below needs the background
        // sprite and the window's size.
        if (!XPooledWindow<XSlider>::InitByXml(element)) return false;
        if (m_pBgSprite) {
            // The whole track spans the window; a frame without area keeps its scale.
            const eng::Size size = m_pBgSprite->getContentSize();
            m_fSprScaleX = XControlPicture::Stretch(m_fW, size.width, m_fSprScaleX);
            m_fSprScaleY = XControlPicture::Stretch(m_fH, size.height, m_fSprScaleY);
        }
        if (!ReadKnob(*element, "up", m_pUpSpr)) return false;
        // Only the up knob sets the half sizes, which serve the grab area and the placing of
        // whichever knob is drawn. Without an up frame they keep their values, 0 after OnCreate.
        if (m_pUpSpr) {
            const eng::Size size = m_pUpSpr->getContentSize();
            m_fBtnHalfW = size.width / 2.0f;
            m_fBtnHalfH = size.height / 2.0f;
        }
        return ReadKnob(*element, "down", m_pDownSpr) && ReadKnob(*element, "Disabled", m_pDisabledSpr);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XSlider::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        GetWEAlpha(alpha);
        GetWEScale(scale);
        // A window narrower than half the knob would trap the knob at its left end.
        if (m_fW < m_fBtnHalfW) m_fW = m_fBtnHalfW + 1.0f;
        // Keeps the fraction that DrawTrack computes from passing 1 after a script has set a
        // position beyond the right end.
        if (m_fPos > m_fW) m_fPos = m_fW;
        DrawTrack(x, y, scale);
        if (g_ShowUILine) XShowUILine::DrawRect(GetDrawOrigin(x, y, scale), scale * m_fW, scale * m_fH);
        DrawKnob(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSlider::CheckBtnPos() {
    try {
        if (m_fPos < 0.0f) m_fPos = 0.0f;
        if (m_fPos > m_fW) m_fPos = m_fW;
    } catch (...) {
        X_LOG_CATCH();
    }
}

float XSlider::GetCurrPrec() {
    try {
        // Without this test a window of no width would divide by zero.
        if (m_fW == 0.0f) return 0.0f;
        // Reading the value also corrects the stored position, without an event: 250 in a width of
        // 200 becomes 200, and the result is 1.
        CheckBtnPos();
        return m_fPos / m_fW;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0.0f;
}

void XSlider::SetCurrPrec(float prec) {
    try {
        const float fPos = prec * m_fW;
        // Testing the product also catches a finite fraction that overflows when multiplied. A NaN
        // must not get in, as both comparisons in CheckBtnPos would be false and leave it there.
        if (std::isfinite(fPos)) m_fPos = fPos;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSlider::DelUpSpr() {
    try {
        XControlPicture::Drop(m_pUpSpr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSlider::DelDownSpr() {
    try {
        XControlPicture::Drop(m_pDownSpr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSlider::DelDiabledSpr() {
    try {
        XControlPicture::Drop(m_pDisabledSpr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSlider::DelBtnSpr() {
    try {
        DelUpSpr();
        DelDownSpr();
        DelDiabledSpr();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// With x 100, width 200 and half a knob of 15, touches from 85 to 315 count.
bool XSlider::InGrabArea(const eng::Vec2& point) const {
    return point.x >= m_fX - m_fBtnHalfW && point.x <= m_fX + m_fW + m_fBtnHalfW && point.y >= m_fY - m_fBtnHalfH &&
           point.y <= m_fY + m_fH + m_fBtnHalfH;
}

void XSlider::MovedFrom(float before) {
    CheckBtnPos();
    // The comparison follows the clamp, so pushing on against an end raises nothing: 200 moved to
    // 220 is back at 200, equal to `before`.
    if (m_fPos != before) RaiseEvent(XSLIDER_CHANGED);
}

void XSlider::DrawTrack(float x, float y, float scale) {
    XSprite* sprite = m_pBgSprite;
    if (!sprite) return;
    const float fShown = m_fW != 0.0f ? m_fPos / m_fW : 0.0f;
    sprite->setPosition(GetDrawOrigin(x, y, scale));
    sprite->setColor(eng::Color3B(m_stBgColor.r, m_stBgColor.g, m_stBgColor.b));
    // The fraction narrows the whole picture instead of cutting it off: at position 50 of 200 it
    // is drawn at a quarter of its full width.
    sprite->setScaleX(m_fSprScaleX * scale * fShown);
    sprite->setScaleY(m_fSprScaleY * scale);
    // The track keeps the window's own opacity, whatever the parent's fade.
    sprite->setOpacity(m_byOpacity);
    sprite->visit();
}

void XSlider::DrawKnob(float x, float y, float scale, uint8_t alpha) {
    XSprite* sprite = KnobShown(alpha);
    if (!sprite) return;
    // m_fPos marks the knob's centre, so half its size is taken off to get the corner. With x 100,
    // position 50 and a half width of 15, the sprite goes to 135 before scaling.
    const eng::Vec2 knob(m_fX + m_fPos - m_fBtnHalfW, m_fY + m_fH / 2.0f - m_fBtnHalfH);
    sprite->setPosition(eng::Vec2(x + scale * knob.x, y + scale * knob.y));
    sprite->setScale(scale);
    sprite->setOpacity(alpha);
    sprite->visit();
}

XSprite* XSlider::KnobShown(uint8_t& alpha) const {
    // The disabled state is tested before the drag, and it falls back to the up knob when it has
    // no picture of its own.
    if (!m_byTouchEnable) return m_pDisabledSpr ? m_pDisabledSpr : m_pUpSpr;
    if (!m_byChildTouch) return m_pUpSpr;
    // This is a cap, not a fixed value: an alpha of 255 becomes 160, while 100 stays 100. The
    // caller draws with the changed alpha.
    if (alpha > kDownKnobAlpha) alpha = kDownKnobAlpha;
    return m_pDownSpr;
}

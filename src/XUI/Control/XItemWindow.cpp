/*
 * Builds, fits and draws an item slot with its icon, cooldown overlay and count text. The icon
 * setters share one path: DropIcon clears the old state, MakeIcon creates the sprite and a fit
 * writes the item scale that OnDraw multiplies by the window's scale. A cooldown gets its length
 * and edge from SetCDTimer and starts with SetCDBegin; DrawOverlay then shrinks the overlay and
 * ends the run. Icon and overlay share one scale, and the icon's margins also place the count
 * text, so a change to either reaches further than the icon.
 */
#include "XUI/Control/XItemWindow.h"

#include <cstdio>

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XEvent/XEventID.h"
#include "XHelper/XStrConvert.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/base/Touch.h"

namespace {

// The highest index into kCDAnchor; a new cooldown type needs an anchor there and a case in
// DrawOverlay.
constexpr uint8_t kLastCDType = 3;
// The overlay's anchor by cooldown type: the edge or corner it keeps.
const eng::Vec2 kCDAnchor[kLastCDType + 1] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};

const char* const kSetItemImgFailed = "[ERROR]XItemWindow::SetItemImg is faild!";

// A divisor that is no size (zero, negative or not a number) gives `fallback`.
float Quotient(float num, float den, float fallback) { return den > 0.0f ? num / den : fallback; }

}  // namespace

bool XItemWindow::OnCreate() {
    try {
        m_byTextB = m_byTextG = m_byTextR = 255;
        m_byTextSize = DEFAULT_TEXT_SIZE;
        m_fItemOffX = m_fItemOffY = DEFAULT_MARGIN;
        m_fTextX = m_fTextY = 0.0f;
        m_fItemScaleX = m_fItemScaleY = 1.0f;
        m_wCount = 0;
        // The pointers are set to null without a release, so whatever a reused slot owned must
        // have gone through ReleaseOwned before this.
        m_pItemSpr = nullptr;
        m_pCDSpr = nullptr;
        m_pCountStr = nullptr;
        m_fCDLast = m_fCDEnd = m_fCDTime = 0.0f;
        m_byCDRunning = 0;
        m_byCDType = 0;
        m_byCountX = 0;
        return XPooledWindow<XItemWindow>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int XItemWindow::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !IsShown() || !m_byTouchEnable) return 0;
        if (!InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) return 0;
        RaiseEvent(ITEMWINDOW_DOWN);
        m_byChildTouch = 1;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XItemWindow::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !m_byChildTouch) return;
        RaiseEvent(ITEMWINDOW_UP);
        // Cleared before the click is raised, so a click handler finds the slot no longer
        // captured. UP is raised wherever the finger lifts, CLICK only when it lifts inside.
        m_byChildTouch = 0;
        if (InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) RaiseEvent(ITEMWINDOW_CLICK);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XItemWindow::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!XBaseWindow::InitByXml(element)) return false;
        const char* item = element->Attribute("Item");
        if (item && *item) {
            // An icon that is already there is kept and only fitted again. The null error text
            // makes MakeIcon leave the message to this caller.
            if (!m_pItemSpr && !MakeIcon(&XControlPicture::OfFrame, item, nullptr)) {
                XDirector::DebugLog("[ERROR]XItemWindow::InitByXml create ItemSpr is faild!");
                return false;
            }
            SetItemSizeAutoScale();
        }
        unsigned size = 0;
        if (element->QueryUnsignedAttribute("size", &size) == tinyxml2::XML_SUCCESS) m_byTextSize = uint8_t(size);
        unsigned colour = 0;
        if (element->QueryUnsignedAttribute("color", &colour) == tinyxml2::XML_SUCCESS)
            SetTextColor(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XItemWindow::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnDraw(x, y, scale, alpha);
        GetWEAlpha(alpha);
        GetWEScale(scale);
        const float s = scale;
        if (m_pItemSpr) {
            // With the anchor on, the slot's place is not scaled and the icon moves toward the
            // anchor point instead: at scale 0.5, width 80 and anchor 0.5 it shifts by 20.
            // Otherwise the place itself is scaled with the rest.
            const bool bAnchored = m_byWEScaleAnchor == WE_ANCHOR_ON;
            m_pItemSpr->setPosition(
                bAnchored ? eng::Vec2(x + m_fX + m_fItemOffX + (1.0f - s) * m_fW * m_fWEAnchorX,
                                      y + m_fY + m_fItemOffY + (1.0f - s) * m_fH * m_fWEAnchorY)
                          : eng::Vec2((m_fX + m_fItemOffX) * s + x, (m_fY + m_fItemOffY) * s + y));
            m_pItemSpr->setOpacity(alpha);
            m_pItemSpr->setScaleX(m_fItemScaleX * s);
            m_pItemSpr->setScaleY(m_fItemScaleY * s);
            m_pItemSpr->visit();
        }
        // Drawn after the icon and before the count, so the overlay covers the picture but not the
        // number.
        DrawOverlay(x, y, s, alpha);
        if (m_pCountStr && (m_wCount >= 2 || m_byCountX))
            m_pCountStr->OnDraw((m_fX + m_fTextX) * s + x, (m_fY + m_fTextY) * s + y, s, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Width and height are added unscaled and the overlay keeps the item scale
// whatever the window's scale: slots are drawn at scale 1.
void XItemWindow::DrawOverlay(float x, float y, float s, uint8_t alpha) {
    // Without an overlay sprite the end time is not looked at, so the cooldown neither finishes
    // nor raises its event until there is one.
    if (!m_pCDSpr || m_byCDRunning != CD_RUNNING) return;
    const float now = XDirector::RunningMs();
    m_fCDLast = now;
    // Written as a negation so that an end time that is not a number also finishes the cooldown; a
    // plain now >= m_fCDEnd would leave it running.
    if (!(now < m_fCDEnd)) {
        // The state is cleared before the event, so a handler can start the next cooldown without
        // having it wiped here. The return keeps this draw from using values the handler may have
        // changed.
        m_byCDRunning = 0;
        m_fCDEnd = 0.0f;
        RaiseEvent(ITEMWINDOW_CDOUT);
        return;
    }
    // The share still to run: 2500 ms left of 10000 gives 0.25, so the overlay covers a quarter of
    // its full extent.
    const float ratio = Quotient(m_fCDEnd - now, m_fCDTime, 0.0f);
    const float fLeft = m_fX * s + x, fBottom = m_fY * s + y;
    float sx = m_fItemScaleX, sy = m_fItemScaleY;
    switch (m_byCDType) {
        // The position in each case must match the type's entry in kCDAnchor. Type 0 shrinks down
        // to the bottom edge, 1 up to the top, 2 to the left and 3 to the right.
        case 0:
            m_pCDSpr->setPosition(eng::Vec2(fLeft, fBottom));
            sy *= ratio;
            break;
        case 1:
            m_pCDSpr->setPosition(eng::Vec2(fLeft, fBottom + m_fH));
            sy *= ratio;
            break;
        case 2:
            m_pCDSpr->setPosition(eng::Vec2(fLeft, fBottom));
            sx *= ratio;
            break;
        case 3:
            m_pCDSpr->setPosition(eng::Vec2(fLeft + m_fW, fBottom + m_fH));
            sx *= ratio;
            break;
        // An unknown type is drawn at full scale at the sprite's last position and simply vanishes
        // when the time is up.
        default:
            break;
    }
    m_pCDSpr->setScaleX(sx);
    m_pCDSpr->setScaleY(sy);
    m_pCDSpr->setOpacity(alpha);
    m_pCDSpr->visit();
}

bool XItemWindow::DropIcon(const char* name) {
    // Null changes nothing, while an empty name clears the slot and returns false, so no new icon
    // is made.
    if (!name) return false;
    if (m_pItemSpr) {
        XControlPicture::Drop(m_pItemSpr);
        // The next fit reads the margins, so values left by SetItemCenter or SetItemOffset must
        // not carry over from the old icon. Margins set while the slot has no icon are kept for
        // the first one.
        m_fItemScaleX = m_fItemScaleY = 1.0f;
        m_fItemOffX = m_fItemOffY = DEFAULT_MARGIN;
    }
    if (m_pCountStr) {
        DropCountText();
        m_wCount = 0;
        m_byCountX = 0;
    }
    return *name != '\0';
}

bool XItemWindow::MakeIcon(XSprite* (*make)(const char*), const char* name, const char* error) {
    // Overwrites the pointer, so the old sprite must be gone by now. The message is passed through
    // "%s" so that it is not read as a format itself.
    m_pItemSpr = error ? XControlPicture::Make(make, name, "%s", error) : XControlPicture::Cornered(make, name);
    return m_pItemSpr != nullptr;
}

void XItemWindow::SetItemImg(const char* path) {
    try {
        if (DropIcon(path) && MakeIcon(&XControlPicture::OfFile, path, kSetItemImgFailed)) SetItemSizeAutoScale();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetItemImgByFrame(const char* frame) {
    try {
        if (DropIcon(frame) && MakeIcon(&XControlPicture::OfFrame, frame, "[ERROR]XItemWindow::SetItemImgByFrame is faild!"))
            SetItemSizeAutoScale();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetItemImgThread(const char* path, float width, float height) {
    try {
        if (!DropIcon(path) || !MakeIcon(&XControlPicture::OfFileThread, path, kSetItemImgFailed)) return;
        // Fits by the size the caller gives and does not ask the sprite, so a wrong size here
        // shows as a wrongly scaled icon.
        FitIcon(eng::Size(width, height));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetItemSizeAutoScale() {
    try {
        // The icon decides the scale when there is one, inside the margins. An overlay alone is
        // fitted to the whole slot.
        if (m_pItemSpr)
            FitIcon(m_pItemSpr->getContentSize());
        else if (m_pCDSpr)
            XControlPicture::Fit(m_pCDSpr->getContentSize(), m_fW, m_fH, m_fItemScaleX, m_fItemScaleY);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetItemCenter() {
    try {
        if (!m_pItemSpr) return;
        const eng::Size size = m_pItemSpr->getContentSize();
        m_fItemScaleX = m_fItemScaleY = 1.0f;
        // A slot 80 wide and an icon 60 wide give an offset of 10; an icon 100 wide gives -10 and
        // hangs over both sides. The same offsets place the next count text.
        m_fItemOffX = (m_fW - size.width) * 0.5f;
        m_fItemOffY = (m_fH - size.height) * 0.5f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetItemOffset(float x, float y) {
    try {
        // Moves the icon without fitting it again; the scale still belongs to the old margins
        // until SetItemSizeAutoScale runs.
        m_fItemOffX = x;
        m_fItemOffY = y;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::DelItem() {
    try {
        // The overlay, the margins and the scale stay, so a running cooldown goes on over the
        // empty slot.
        XControlPicture::Drop(m_pItemSpr);
        DropCountText();
        m_wCount = 0;
        m_byCountX = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetItemCDImg(const char* path) {
    try {
        if (!path) return;
        // The old overlay goes before the name is looked at, so an empty path is the way to remove
        // it.
        XControlPicture::Drop(m_pCDSpr);
        if (!*path) return;
        m_pCDSpr = XControlPicture::Make(&XControlPicture::OfFile, path, "%s", "[ERROR]XItemWindow::SetItemImgCD is faild!");
        if (m_pCDSpr) SetItemSizeAutoScale();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetCDTimer(float ms, uint8_t type) {
    try {
        const float now = XDirector::RunningMs();
        m_fCDTime = ms;
        m_fCDLast = now;
        // Sets the times but does not start the overlay; only SetCDBegin sets the running flag.
        m_fCDEnd = now + ms;
        m_byCDType = type;
        // The anchor goes to the sprite present now, so the overlay image has to be set before the
        // timer.
        if (m_pCDSpr && type <= kLastCDType) m_pCDSpr->setAnchorPoint(kCDAnchor[type]);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetCDBegin() {
    try {
        m_byCDRunning = CD_RUNNING;
        if (!m_pCDSpr) return;
        m_fCDLast = XDirector::RunningMs();
        // Counted afresh from the stored length, so time spent between SetCDTimer and this call
        // does not shorten the cooldown.
        m_fCDEnd = m_fCDLast + m_fCDTime;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::ResetCD() {
    try {
        // Stops without raising ITEMWINDOW_CDOUT. The length is kept, so SetCDBegin can run the
        // same cooldown again.
        m_byCDRunning = 0;
        m_fCDEnd = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetCount(uint16_t count) {
    try {
        SetCountEx(count, 2, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetCountEx(uint16_t count, uint8_t align, uint8_t withX) {
    try {
        // Repeating the current count keeps the text already made. 0 is excluded because it also
        // stands for no text, and the x form must still be able to write "x0".
        if (count != 0 && count == m_wCount) return;
        if (!withX && count <= 1) {
            m_wCount = 0;
            DropCountText();
            return;
        }
        m_byCountX = withX;
        m_wCount = count;
        DropCountText();
        // Room for the longest text: "x65535" is six characters and the terminator is the seventh.
        char szText[7];
        std::snprintf(szText, sizeof(szText), withX ? "x%d" : "%d", int(count));
        const XControlCaption::Look look = {m_byTextSize, m_byTextR, m_byTextG, m_byTextB,
                                            XNumCast<unsigned short, unsigned>(m_fW), true, true};
        if (!XControlCaption::Make(m_pCountStr, _stXStrCnvMainTh.XUTF8_TO_UNICODE(szText), look)) {
            XDirector::DebugLog("[ERROR]XItemWindow::SetCount CreateRenderString is faild!");
            return;
        }
        if (m_pItemSpr) PlaceCountText(align);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetCountExByUnicode(uint16_t count, uint8_t align, uint8_t withX) {
    try {
        SetCountEx(count, align, withX);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::SetTextColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        // Stored for the next text made by SetCountEx; a count already on show keeps its colour.
        m_byTextR = r;
        m_byTextG = g;
        m_byTextB = b;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XItemWindow::PlaceCountText(uint8_t align) {
    uint16_t w = 0, h = 0;
    m_pCountStr->GetSize(w, h);
    // In a slot 80 wide with a margin of 6, a text 20 wide starts at 6, 30 or 54 for align 0, 1 or
    // 2. Another align leaves the last horizontal place.
    if (align == 0)
        m_fTextX = m_fItemOffX;
    else if (align == 1)
        m_fTextX = (m_fW - float(w)) * 0.5f;
    else if (align == 2)
        m_fTextX = m_fW - float(w) - m_fItemOffX;
    m_fTextY = m_fItemOffY;
}

void XItemWindow::DropCountText() { XControlCaption::Release(m_pCountStr); }

void XItemWindow::FitIcon(const eng::Size& icon) {
    // The margin is taken off on both sides: a slot 80 wide with a margin of 6 leaves 68 for the
    // icon.
    XControlPicture::Fit(icon, m_fW - 2.0f * m_fItemOffX, m_fH - 2.0f * m_fItemOffY, m_fItemScaleX, m_fItemScaleY);
}

void XItemWindow::ReleaseOwned() {
    try {
        XControlPicture::Drop(m_pItemSpr);
        XControlPicture::Drop(m_pCDSpr);
        DropCountText();
    } catch (...) {
        X_LOG_CATCH();
    }
}

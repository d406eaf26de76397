/*
 * Turns touches into selection changes and draws the button by its state. A press only marks the
 * button; the release either toggles it or passes it to the group, which calls back SetSelect on
 * the buttons concerned. The selected picture sits in one of two slots, sprite or nine-slice, and
 * the setters empty both before filling one. Captions copy the font size and colours when made.
 * Buttons are pooled, so OnCreate resets the state and ReleaseOwned gives up pictures, caption and
 * group links.
 */
#include "XUI/Control/XRadioButton.h"

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XEvent/XEventID.h"
#include "XHelper/XStrConvert.h"
#include "XRender/XDirector.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/base/Touch.h"

namespace {

const char* const kCaptionFailed = "[ERROR]XRadioButton::InitByXml CreateRenderString is faild!";

}  // namespace

// A pooled button may carry values from its last use, so the fields are set again despite their
// initialisers. The pointers are overwritten without being released: ReleaseOwned must have run
// before a button is reused.
bool XRadioButton::OnCreate() {
    try {
        m_bySelected = 0;
        m_pGroup = nullptr;
        m_pSelSpr = nullptr;
        m_pSelScale9 = nullptr;
        m_byReCheck = 1;
        m_byFontSize = DEFAULT_FONT_SIZE;
        m_byCapB = m_byCapG = m_byCapR = m_byCapA = 255;
        m_pCaption = nullptr;
        m_fCapX = m_fCapY = 0.0f;
        return XPooledWindow<XRadioButton>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Asked at both press and release. With re-check off, an unselected button accepts its first tap
// and, once selected, refuses the following ones until something else deselects it.
bool XRadioButton::Tappable(eng::Touch* touch) const {
    if (m_bySelected && !m_byReCheck) return false;
    return InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH);
}

// Answers 1 to claim the touch and 0 to leave it. The selection does not change yet; the flag set
// here is what lets ccTouchEnded act.
int XRadioButton::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !IsShown() || !m_byTouchEnable || !Tappable(touch)) return 0;
        m_byChildTouch = 1;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XRadioButton::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !m_byChildTouch) return;
        // Cleared before the test below, so a release outside the window still ends the press.
        // Testing again means a finger dragged off the button changes nothing.
        m_byChildTouch = 0;
        if (!Tappable(touch)) return;
        if (m_pGroup)
            m_pGroup->OnSelected(this);
        else
            SetSelect(!GetIsSelect());
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Attributes are read in a fixed order: the look must be known before the caption is made, because
// MakeCaption copies it. A missing attribute keeps the value from OnCreate, and a missing
// "selected" or "text" is no failure.
bool XRadioButton::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!element || !XBaseWindow::InitByXml(element)) return false;
        const char* selected = element->Attribute("selected");
        if (selected) {
            // The null setter picks the branch of MakeSelSpr that has no setter name to log; the
            // failure is reported below. An attribute that is present but empty also fails, as
            // MakeSelSpr then leaves the sprite null.
            MakeSelSpr(&XControlPicture::OfFrame, selected, nullptr);
            if (!m_pSelSpr) {
                XDirector::DebugLog("[ERROR]XRadioButton::InitByXml create selected is faild!");
                return false;
            }
        }
        unsigned value = 0;
        if (element->QueryUnsignedAttribute("re", &value) == tinyxml2::XML_SUCCESS) m_byReCheck = value ? 1 : 0;
        // Only the low eight bits are kept: 300 becomes 44.
        if (element->QueryUnsignedAttribute("size", &value) == tinyxml2::XML_SUCCESS) m_byFontSize = uint8_t(value);
        // The colour is one number with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        // 16744512 (0xFF8040) gives 255, 128 and 64; higher bits are dropped.
        if (element->QueryUnsignedAttribute("color", &value) == tinyxml2::XML_SUCCESS) {
            m_byCapR = uint8_t(value >> 16);
            m_byCapG = uint8_t(value >> 8);
            m_byCapB = uint8_t(value);
        }
        const char* text = element->Attribute("text");
        if (!text) return true;
        // A layout caption is plain and centred even when larger than the window.
        if (!MakeCaption(_stXStrCnvMainTh.XUTF8_TO_UNICODE(text), XNumCast<unsigned short, unsigned>(m_fW), false)) {
            XDirector::DebugLog("%s", kCaptionFailed);
            return false;
        }
        XControlCaption::Centre(*m_pCaption, m_fW, m_fH, true, m_fCapX, m_fCapY);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// A disabled button shows background and caption even while selected. An enabled one shows the
// background while unselected and the selected picture otherwise, with the caption on top in both
// cases.
void XRadioButton::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        // Only an enabled, selected button hides its background and children.
        if (!m_byTouchEnable || !m_bySelected) XBaseWindow::OnDraw(x, y, scale, alpha);
        if (m_byTouchEnable) {
            // The base call above got the values as passed in; from here on the picture and the
            // caption use the adjusted ones. On a disabled button the caption keeps the unadjusted
            // pair.
            GetWEAlpha(alpha);
            GetWEScale(scale);
            if (m_bySelected) DrawSelected(x, y, scale, alpha);
        }
        // The caption's offset is scaled along with the window's position: with x 100, scale 0.5,
        // m_fX 40 and m_fCapX 10 it is drawn at 125.
        if (m_pCaption) m_pCaption->OnDraw(x + scale * (m_fX + m_fCapX), y + scale * (m_fY + m_fCapY), scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The sprite wins when both slots are filled. Its stretch is multiplied by the draw scale, so a
// stretch of 2 at scale 0.5 draws at 1; the nine-slice already has the window's size and takes the
// draw scale alone. With neither, nothing is drawn here.
void XRadioButton::DrawSelected(float x, float y, float scale, uint8_t alpha) {
    const eng::Vec2 at(x + scale * m_fX, y + scale * m_fY);
    if (m_pSelSpr) {
        m_pSelSpr->setPosition(at);
        m_pSelSpr->setScaleX(m_fSprScaleX * scale);
        m_pSelSpr->setScaleY(m_fSprScaleY * scale);
        m_pSelSpr->setOpacity(alpha);
        m_pSelSpr->visit();
    } else if (m_pSelScale9) {
        m_pSelScale9->setPosition(at);
        m_pSelScale9->setScale(scale);
        m_pSelScale9->setOpacity(alpha);
        m_pSelScale9->visit();
    }
}

// Null or empty text keeps the old caption, so this cannot clear it. The class name on the inner
// call bypasses virtual dispatch.
void XRadioButton::setText(const char* utf8) {
    try {
        if (utf8 && *utf8) XRadioButton::setTextByUnicode(_stXStrCnvMainTh.XUTF8_TO_UNICODE(utf8));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::setTextByGB2132(const char* gbk) {
    try {
        if (gbk && *gbk) XRadioButton::setTextByUnicode(_stXStrCnvMainTh.XGB2312_TO_UNICODE(gbk));
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Centre dereferences the caption, so it may run only after MakeCaption has succeeded. Unlike a
// layout caption, this one passes 0 as its width and false for centring on an axis where it does
// not fit.
void XRadioButton::setTextByUnicode(const char* utf16) {
    try {
        if (XControlCaption::HasUnits(utf16) && MakeCaption(utf16, 0, true))
            XControlCaption::Centre(*m_pCaption, m_fW, m_fH, false, m_fCapX, m_fCapY);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Takes the font size and colours as they are now; changing those fields later does not restyle a
// caption already made.
bool XRadioButton::MakeCaption(const char* units, unsigned short width, bool outline) {
    const XControlCaption::Look look = {m_byFontSize, m_byCapR, m_byCapG, m_byCapB, width, outline, false};
    return XControlCaption::Make(m_pCaption, units, look);
}

void XRadioButton::ReleaseCaption() {
    XControlCaption::Release(m_pCaption);
}

// The new value is stored before the event, so a handler reads the new state, and one that sets
// the same value again raises nothing more. The group is not told: its idea of the selected button
// stays as it was.
void XRadioButton::SetSelect(bool bSelect) {
    try {
        if (GetIsSelect() == bSelect) return;
        m_bySelected = bSelect ? 1 : 0;
        SendSelectChangedEvent();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SendSelectChangedEvent() {
    try {
        RaiseEvent(SELECT_CHANGED);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Keeps the link and the groups' member lists in step: the old group drops the button, the link
// changes, then the new group lists it. Neither group's selected button is touched, even when it
// is this one.
void XRadioButton::SetGroup(XRadioButtonGroup* pGroup) {
    try {
        if (m_pGroup == pGroup) return;
        if (m_pGroup) m_pGroup->DropMember(this);
        m_pGroup = pGroup;
        if (m_pGroup) m_pGroup->KeepMember(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SetCanRecheck(bool bRecheck) {
    try {
        m_byReCheck = bRecheck ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The name is checked before the old picture goes, so an empty name keeps it, while a failed load
// leaves none. Both slots are emptied, not just the sprite's.
void XRadioButton::MakeSelSpr(XSprite* (*make)(const char*), const char* name, const char* setter) {
    if (!name || !*name) return;
    DelSelectedSpr();
    m_pSelSpr = setter ? XControlPicture::Make(make, name, "[ERROR]XRadioButton::%s create bg is faild, img is[%s]!",
                                               setter, name)
                       : XControlPicture::Cornered(make, name);
}

// A picture 50 wide needs a factor of 2 to cover a window 100 wide. The factors outlive the
// picture: a setter that does not stretch leaves them as they were.
void XRadioButton::StretchSelSpr() {
    if (!m_pSelSpr) return;
    XControlPicture::Fit(m_pSelSpr->getContentSize(), m_fW, m_fH, m_fSprScaleX, m_fSprScaleY);
}

void XRadioButton::SetSelSprByFrameName(const char* frame) {
    try {
        MakeSelSpr(&XControlPicture::OfFrame, frame, "SetSelSprByFrameName");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SetSelSprByPath(const char* path) {
    try {
        MakeSelSpr(&XControlPicture::OfFile, path, "SetSelSprByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SetSelSprScale9ByFrame(const char* frame, float x, float y, float w, float h) {
    try {
        if (!frame || !*frame) return;
        DelSelectedSpr();
        m_pSelScale9 = XScale9Sprite::createWithSpriteFrameName(frame, eng::Rect(x, y, w, h));
        if (!m_pSelScale9) {
            XDirector::DebugLog("[ERROR]XBaseWindow::SetSelSprScale9ByFrame create scale9 is faild, img is[%s]!", frame);
            return;
        }
        // The corner anchor matches DrawSelected, which places the picture by the window's corner.
        // The size is taken once, here, so the window needs its final size before this call.
        m_pSelScale9->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pSelScale9->setSize(m_fW, m_fH);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SetSelSprByFrameNameAS(const char* frame) {
    try {
        SetSelSprByFrameName(frame);
        // After a failed load there is no sprite and this does nothing; after an empty name it
        // fits the sprite already held.
        StretchSelSpr();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SetSelSprByPathAS(const char* path) {
    try {
        SetSelSprByPath(path);
        StretchSelSpr();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The picture setters come through here before filling a slot, so a leftover sprite cannot hide a
// new nine-slice in DrawSelected.
void XRadioButton::DelSelectedSpr() {
    try {
        XControlPicture::Drop(m_pSelSpr);
        if (m_pSelScale9) m_pSelScale9->cleanup();
        m_pSelScale9 = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Raises no event, even when the button was selected.
void XRadioButton::ReleaseOwned() {
    try {
        DelSelectedSpr();
        ReleaseCaption();
        SetGroup(nullptr);
        // A group may still name the button as selected after it left the group.
        XRadioButtonGroup::ForgetEverywhere(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

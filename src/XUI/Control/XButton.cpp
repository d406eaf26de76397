/*
 * Adds a down picture and two press options to the shared button. The down sprite comes from the
 * XML element through ReadSecondPicture or later from a setter. OnDraw chooses between the up and
 * down sprites on every frame, and ccTouchMoved can end a press before the finger lifts.
 * ReleaseOwned gives up the sprites and the caption.
 */
#include "XUI/Control/XButton.h"

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlPicture.h"
#include "engine/base/Touch.h"

bool XButton::OnCreate() {
    try {
        // Nulled without a drop, so a down sprite from earlier use must already have been given
        // up, as ReleaseOwned does.
        m_pDownSpr = nullptr;
        m_byMostPreTouch = 0;
        m_byCheckMove = 0;
        return XPooledWindow<XButton, XButtonBase>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XButton::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !m_byCheckMove || !IsPressed() || !IsShown() || m_byMoving || !m_byTouchEnable) return;
        const XWindowRect stRect = TouchRect();
        if (InClosedRect(touch->getLocationInView(), stRect.x, stRect.y, stRect.w, stRect.h)) return;
        // The press is over for this touch; coming back does not press again.
        m_bySelfTouch = 0;
        // Raised after the press is cleared, so a handler already finds it ended.
        Raise(BUTTON_MOVEOUT);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::setFlipX(bool flip) {
    try {
        XButtonBase::setFlipX(flip);
        if (m_pDownSpr) m_pDownSpr->setFlipX(flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::setFlipY(bool flip) {
    try {
        XButtonBase::setFlipY(flip);
        if (m_pDownSpr) m_pDownSpr->setFlipY(flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        // Background and children first: the button lies over them.
        XBaseWindow::OnDraw(x, y, scale, alpha);
        // The base draw above got the caller's alpha and scale; these two steps adjust them for
        // the button's own picture and caption only.
        GetWEAlpha(alpha);
        GetWEScale(scale);
        XSprite* const apSprites[] = {m_pUpSpr, m_pDownSpr};
        // Both sprites go into the placement whichever one is shown, so pressing does not change
        // what it is worked out from.
        const eng::Vec2 stAt = PicturePlace(x, y, scale, apSprites, 2);
        XSprite* pShown = m_pUpSpr;
        // With touch disabled the up sprite is shown and no hold repeat runs, even if the button
        // counts as pressed.
        if (m_byTouchEnable && IsPressed()) {
            HoldRepeat(m_byMostPreTouch != 0);
            pShown = m_pDownSpr;
        }
        // The up sprite's factors serve the down sprite too: a factor of 1.5 at scale 2 draws
        // either at 3.
        DrawPicture(pShown, stAt, m_fUpScaleX * scale, m_fUpScaleY * scale, alpha);
        DrawCaption(x, y, scale, 0.0f, 0.0f, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XButton::ReadSecondPicture(tinyxml2::XMLElement* element) {
    try {
        const char* szDown = element->Attribute("down");
        // The down picture is optional, so a missing attribute succeeds; one that is named but
        // cannot be made fails the read.
        if (!szDown) return true;
        m_pDownSpr = MakePicture(szDown, &XControlPicture::OfFrame, "InitByXml");
        return m_pDownSpr != nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XButton::SetDownSprFrameName(const char* name) {
    try {
        SetDownSprite(name, &XControlPicture::OfFrame, "SetDownSprFrameName");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::SetDownSprByPath(const char* path) {
    try {
        SetDownSprite(path, &XControlPicture::OfFile, "SetDownSprByPath");
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A null or empty name keeps the present sprite. Otherwise the old one is dropped before the new
// one is made, so a failed make leaves the button without a down sprite.
void XButton::SetDownSprite(const char* name, XSprite* (*make)(const char*), const char* setter) {
    try {
        if (!name || !*name) return;
        DelDownSpr();
        m_pDownSpr = MakePicture(name, make, setter);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::DelDownSpr() {
    try {
        XControlPicture::Drop(m_pDownSpr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::SetDisabledSprFrameName(const char*) {}

void XButton::SetDisabledSprByPath(const char*) {}

void XButton::DelDiabledSpr() {}

void XButton::DelBtnSpr() {
    try {
        DelUpSpr();
        DelDownSpr();
        DelDiabledSpr();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::SetMostPreTouch(bool every) {
    try {
        m_byMostPreTouch = every ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::SetCheckMove(uint8_t check) {
    try {
        // Kept as given; ccTouchMoved tests only for zero, so any other value turns the check on.
        m_byCheckMove = check;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButton::ReleaseOwned() {
    try {
        DelBtnSpr();
        ReleaseCaption();
    } catch (...) {
        X_LOG_CATCH();
    }
}

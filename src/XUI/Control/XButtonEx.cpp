/*
 * Draws the button in one of three states, chosen anew on each draw: disabled, released or
 * pressed. The pressed state shrinks the up sprite, the frame and the caption by m_fTouchScale and
 * shifts them by the press offsets so they stay centred. The frame is tied to the up sprite,
 * because DelUpSpr drops both and the base class calls it whenever it replaces the up sprite.
 */
#include "XUI/Control/XButtonEx.h"

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"

bool XButtonEx::OnCreate() {
    try {
        // Cleared without release, so ReleaseOwned has to run before a used button is set up
        // again.
        m_pFrame = nullptr;
        m_fPressOffX = 0.0f;
        m_fPressOffY = 0.0f;
        m_fTouchScale = kTouchScale;
        return XPooledWindow<XButtonEx, XButtonBase>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// A press lasts until the touch ends, wherever the finger goes.
void XButtonEx::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XButtonEx::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        // Both adjustments come before any drawing, because the pictures, the caption and the
        // children are drawn with the resulting values.
        GetWEAlpha(alpha);
        GetWEScale(scale);
        XSprite* const apSprites[] = {m_pUpSpr};
        const eng::Vec2 stAt = PicturePlace(x, y, scale, apSprites, 1);
        // A disabled button is drawn without its frame.
        if (!m_byTouchEnable) {
            DrawPicture(m_pUpSpr, stAt, m_fUpScaleX * scale, m_fUpScaleY * scale, alpha);
            DrawCaption(x, y, scale, 0.0f, 0.0f, scale, alpha);
        } else if (!IsPressed()) {
            DrawPicture(m_pUpSpr, stAt, m_fUpScaleX * scale, m_fUpScaleY * scale, alpha);
            DrawFrame(stAt, scale, alpha);
            DrawCaption(x, y, scale, 0.0f, 0.0f, scale, alpha);
        } else {
            // May raise BUTTON_TOUCH in the middle of the draw. The touch scale is read
            // afterwards, so a handler's change to it shows in this same frame.
            HoldRepeat(false);
            const float t = m_fTouchScale;
            // Without a picture the offsets stay as they were.
            if (m_pUpSpr || m_pFrame) {
                // Half of the lost width goes to each side: with width 200 and t 0.9 the offset is
                // 10, and a 180 wide picture spans 10 to 190.
                m_fPressOffX = (1.0f - t) * m_fW * 0.5f;
                m_fPressOffY = (1.0f - t) * m_fH * 0.5f;
            }
            const eng::Vec2 stPressed(x + scale * (m_fX + m_fPressOffX), y + scale * (m_fY + m_fPressOffY));
            DrawPicture(m_pUpSpr, stPressed, m_fUpScaleX * scale * t, m_fUpScaleY * scale * t, alpha);
            DrawFrame(stPressed, scale * t, alpha);
            DrawCaption(x, y, scale, m_fPressOffX, m_fPressOffY, scale * t, alpha);
        }
        // Children lie over the button.
        XBaseWindow::OnDraw(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonEx::DrawFrame(const eng::Vec2& at, float scale, uint8_t alpha) {
    try {
        if (!m_pFrame) return;
        m_pFrame->setPosition(at);
        m_pFrame->setScale(scale);
        m_pFrame->setOpacity(alpha);
        m_pFrame->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonEx::DelUpSpr() {
    try {
        XButtonBase::DelUpSpr();
        if (m_pFrame) m_pFrame->cleanup();
        m_pFrame = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonEx::SetUpScale9ByFrame(const char* name, float x, float y, float w, float h) {
    try {
        if (!name || !*name) return;
        // The old frame goes before the new one is made, so a failed load leaves no frame, while
        // an empty name keeps the old one.
        if (m_pFrame) m_pFrame->cleanup();
        m_pFrame = XScale9Sprite::createWithSpriteFrameName(name, eng::Rect(x, y, w, h));
        if (!m_pFrame) {
            XDirector::DebugLog("[ERROR]XButtonEx::SetScale9ByFrame create scale9 is faild, img is[%s]!", name);
            return;
        }
        // DrawFrame places the frame by its corner, so the anchor must be the corner too.
        m_pFrame->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pFrame->setSize(m_fW, m_fH);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonEx::DelBtnSpr() {
    try {
        DelUpSpr();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonEx::SetTouchScale(float scale) {
    try {
        m_fTouchScale = scale;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XButtonEx::ReleaseOwned() {
    try {
        // Drops the up sprite and the frame together, through DelUpSpr.
        DelBtnSpr();
        ReleaseCaption();
    } catch (...) {
        X_LOG_CATCH();
    }
}

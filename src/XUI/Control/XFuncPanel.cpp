/*
 * Routes touches to a panel's children, moves the panel over a number of frames and can draw a map
 * beneath it. ccTouchBegan offers the touch to the children and records who took it, and
 * ccTouchEnded uses that record to relay the end or raise a click. SetMoveInfo starts a move that
 * OnFrame advances through MoveStep, and touches are ignored while it runs. The map is one object
 * shared by all panels.
 */
#include "XUI/Control/XFuncPanel.h"

#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XMap/XSimpleMap.h"
#include "XRender/XDirector.h"
#include "XUI/XWindowWalk.h"
#include "engine/base/Touch.h"
#include "engine/gl/TextureCache.h"

// Shared, so a new id set through one panel changes what every map panel draws.
XSimpleMap* XFuncPanel::m_pUIMap = nullptr;

namespace {

// The base window's own event: typed as a plain window.
void RaiseTouchEnable(XBaseWindow& window) {
    const uintptr_t id = reinterpret_cast<uintptr_t>(&window);
    XEventManger::ExecuteEvent(WINDOW_TOUCHENABLE, id, "XBaseWindow", id);
}

// The touch for the children: same id, the point relative to the panel.
void Rebase(eng::Touch& local, const eng::Touch& touch, const XBaseWindow& panel) {
    const eng::Vec2 point = touch.getLocationInView();
    // With the panel at (100, 50), a touch at (130, 70) reaches the children as (30, 20).
    local.setTouchInfo(touch.getID(), point.x - panel.m_fX, point.y - panel.m_fY);
}

// Whether `to` lies between `from` and `at`, ends included.
bool Passed(float from, float at, float to) { return from <= at ? to >= from && to <= at : to <= from && to >= at; }

// One axis of the move step; true when it is at the target afterwards.
bool StepAxis(float& pos, float step, float from, float to) {
    // From 0 to 10 in steps of 4 the position goes 4, 8, then 12, which has passed the target and
    // is set to exactly 10. The clamp also absorbs rounding in the step, so the equality test
    // below can succeed.
    if (pos != to) {
        pos += step;
        if (Passed(from, pos, to)) pos = to;
    }
    return pos == to;
}

}  // namespace

bool XFuncPanel::OnCreate() {
    try {
        RestInfo();
        m_byUIMap = 0;
        return XPanelWindow<XFuncPanel>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int XFuncPanel::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch || !IsShown() || m_byMoving) return 0;
        if (!InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) return 0;
        // A disabled panel reports the hit through the event but does not take the touch.
        if (!m_byTouchEnable) {
            RaiseTouchEnable(*this);
            return 0;
        }
        return OfferToChildren(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFuncPanel::OfferToChildren(eng::Touch* touch, eng::Event* event) {
    eng::Touch local;
    Rebase(local, *touch, *this);
    const eng::Vec2 point = local.getLocationInView();
    const bool bTaken = XWindowWalk::Children(*this, true, [&](XBaseWindow& child) {
        // A disabled child under the touch only raises its event; the walk goes on, so another
        // child can still take the touch.
        if (!child.m_byTouchEnable) {
            float w = 0.0f, h = 0.0f;
            child.GetSize(w, h);
            if (InClosedRect(point, child.m_fX, child.m_fY, w, h)) RaiseTouchEnable(child);
            return false;
        }
        return child.IsShown() && child.ccTouchBegan(&local, event) != 0;
    });
    // m_bySelfTouch is 1 when a child took the touch, 0 when the panel itself did. m_byChildTouch
    // marks that a touch is under way in either case.
    m_bySelfTouch = bTaken ? 1 : 0;
    m_byChildTouch = 1;
    if (!bTaken) RaiseEvent(FUNCPANEL_DOWN);
    // Taken even when no child wants it, so that the panel can raise its click when the touch
    // ends.
    return 1;
}

void XFuncPanel::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        if (m_byMoving) return;
        XBaseWindow::ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch || m_byMoving) return;
        // Raised before the checks below, so it also comes for touches that a child took.
        RaiseEvent(FUNCPANEL_UP);
        if (!m_byChildTouch) return;
        m_byChildTouch = 0;
        // Tested again because the handler of the event above may have hidden the panel; then
        // neither a click nor a relay follows.
        if (!IsShown()) return;
        if (m_bySelfTouch)
            RelayEnd(touch, event);
        else
            RaiseEvent(FUNCPANEL_CLICK);
        m_bySelfTouch = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::RelayEnd(eng::Touch* touch, eng::Event* event) {
    eng::Touch local;
    Rebase(local, *touch, *this);
    // Every enabled child gets the end, not just the one that took the touch.
    XWindowWalk::Children(*this, true, [&](XBaseWindow& child) {
        if (child.m_byTouchEnable) child.ccTouchEnded(&local, event);
        return false;
    });
}

void XFuncPanel::OnFrame() {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnFrame();
        if (m_byMoving) MoveStep();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::MoveStep() {
    if (m_wMoveDelay) {
        // A delay of 3 holds the panel for three frames and it moves on the fourth. A negative
        // delay holds it for one.
        m_wMoveDelay = m_wMoveDelay > 1 ? int16_t(m_wMoveDelay - 1) : int16_t(0);
        return;
    }
    if (m_wMoveEvent) {
        // Counts only after the delay has run out. A value of 1 raises the event on the first
        // moving frame, before that frame's step.
        m_wMoveEvent = int16_t(m_wMoveEvent - 1);
        if (m_wMoveEvent < 1) {
            m_wMoveEvent = 0;
            RaiseEvent(FUNCPANEL_MOVEEVENT);
            // A handler that stopped the move leaves the panel where it is.
            if (!m_byMoving) return;
        }
    }
    // Both axes are stepped before the test; joining the calls with && would hold Y still until X
    // had arrived.
    const bool bAtX = StepAxis(m_fX, m_fMoveStepX, m_stMoveStart.x, m_stMoveTarget.x);
    const bool bAtY = StepAxis(m_fY, m_fMoveStepY, m_stMoveStart.y, m_stMoveTarget.y);
    if (!bAtX || !bAtY) return;
    // Cleared before the event, so that a handler can start the next move without having it wiped.
    RestInfo();
    RaiseEvent(FUNCPANEL_MOVEEND);
}

void XFuncPanel::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        if (m_byUIMap) {
            // A map panel with no map loaded draws nothing at all, not even its children.
            if (!m_pUIMap) return;
            DrawUIMap(x, y, scale, alpha);
        }
        XBaseWindow::OnDraw(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::DrawUIMap(float x, float y, float scale, uint8_t alpha) {
    GetWEAlpha(alpha);
    GetWEScale(scale);
    // Other panels draw through the same object, so its place, scale, view and alpha are set
    // afresh before each visit.
    XSimpleMap& map = *m_pUIMap;
    const float fUnit = m_byWEScaleAnchor ? scale : 1.0f;
    map.m_fOriginX = m_fX * fUnit + x;
    map.m_fOriginY = m_fY * fUnit + y;
    // A panel half the screen wide, drawn at scale 1, gives 0.5.
    map.m_fScaleX = scale * m_fW / float(SCR_W);
    map.m_fScaleY = scale * m_fH / float(SCR_H);
    map.m_nViewW = int32_t(m_fW);
    map.m_nViewH = int32_t(m_fH);
    map.m_byAlpha = alpha;
    map.m_fShiftX = 0.0f;
    map.visit();
}

void XFuncPanel::SetMoveInfo(uint32_t frames, float x, float y, int16_t delay) {
    try {
        // Zero frames would divide by zero below, so the call is ignored and a running move goes
        // on.
        if (!frames) return;
        // Must come before the fields are filled. It also clears m_wMoveEvent, so a move event has
        // to be set after this call.
        RestInfo();
        m_byMoving = MOVING;
        // From x 10 to 110 in 20 frames the step is 5.
        m_fMoveStepX = (x - m_fX) / float(frames);
        m_fMoveStepY = (y - m_fY) / float(frames);
        m_stMoveStart = eng::Vec2(m_fX, m_fY);
        m_stMoveTarget = eng::Vec2(x, y);
        m_wMoveDelay = delay;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::RestInfo() {
    try {
        m_byMoving = 0;
        m_fMoveStepX = 0.0f;
        m_fMoveStepY = 0.0f;
        m_stMoveStart = eng::Vec2();
        m_stMoveTarget = eng::Vec2();
        m_wMoveDelay = 0;
        m_wMoveEvent = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::SetUIMapId(uint16_t id) {
    try {
        // Panels not flagged as map panels cannot load or change the shared map.
        if (!m_byUIMap) return;
        if (m_pUIMap) {
            m_pUIMap->InitByID(id);
            return;
        }
        m_pUIMap = XSimpleMap::CreateByID(id);
        if (!m_pUIMap) XDirector::DebugLog("XFuncPanel::SetUIMapId %d Error!!!", id);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFuncPanel::ClearUIMap() {
    try {
        if (!m_pUIMap) return;
        // The map object is kept for reuse. Resetting it comes before the texture purge, so that
        // textures it lets go of can be freed in the same call.
        m_pUIMap->Reset();
        // Also stops a move of this panel, without raising FUNCPANEL_MOVEEND.
        RestInfo();
        eng::TextureCache::getInstance()->removeUnusedTextures();
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Arranges its children in a circle and turns a pointer sprite toward a target angle. AddChild
 * only marks the layout as pending, and the next OnFrame while shown places the children and then
 * advances the spin. A spin needs both SetWheelInfo, which sets the degrees, and StartWheel, which
 * lets Spin run.
 */
#include "XUI/Control/XWheelWindow.h"

#include <cmath>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/XWindowWalk.h"

namespace {

float Radians(float degrees) { return degrees / 180.0f * 3.1415926f; }

}  // namespace

bool XWheelWindow::OnCreate() {
    try {
        m_byIsWheel = 0;
        m_byLayout = 0;
        m_nDegreesLeft = 0;
        m_byStep = 0;
        m_fRadius = 0.0f;
        m_fPointAngle = 0.0f;
        m_pPointSprite = nullptr;
        return XPooledWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XWheelWindow::AddChild(XBaseWindow* child) {
    try {
        const bool bAdded = XPooledWindow::AddChild(child);
        m_byLayout = LAYOUT_PENDING;
        return bAdded;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XWheelWindow::SetPointImg(const char* path) {
    try {
        SetPointer(&XControlPicture::OfFile, path, "[ERROR]XWheelWindow::SetPointImg is faild!");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::SetPointImgByFrame(const char* frame) {
    try {
        SetPointer(&XControlPicture::OfFrame, frame, "[ERROR]XWheelWindow::SetPointImgByFrame is faild!");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::SetPointer(XSprite* (*make)(const char*), const char* name, const char* failure) {
    // A null name leaves the present pointer alone, unlike an empty one.
    if (!name) return;
    XControlPicture::Drop(m_pPointSprite);
    if (!*name) return;
    m_pPointSprite = XControlPicture::Make(make, name, "%s", failure);
}

void XWheelWindow::SetPointAnchorPoint(float x, float y) {
    try {
        if (m_pPointSprite) m_pPointSprite->setAnchorPoint(eng::Vec2(x, y));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::SetPointAngle(float angle) {
    try {
        m_fPointAngle = angle;
        m_byIsWheel = 0;
        m_nDegreesLeft = 0;
        m_fTargetAngle = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::SetWheelInfo(uint8_t turns, uint8_t slot, uint8_t step) {
    try {
        m_byStep = step;
        // Three turns and slot 4 give 3 * 360 + 4 * 36 = 1224 degrees; the largest input gives
        // 100980. The running flag is not touched, so StartWheel is still needed.
        m_nDegreesLeft = int32_t(turns) * 360 + int32_t(slot) * SLOT_DEGREES;
        m_fPointAngle = 0.0f;
        m_fTargetAngle = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::ReleaseOwned() {
    try {
        XControlPicture::Drop(m_pPointSprite);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::Layout() {
    m_byLayout = 0;
    XBaseWindow* pFirst = GetHead();
    if (!pFirst) return;
    m_fRadius = m_fW * 0.5f - pFirst->m_fW * 0.5f;
    // The count cannot be 0 here, as a first child was found above.
    const float fApart = 360.0f / float(m_dwCount);
    int i = 0;
    XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
        // Angles start at 90, the top, and fall. Four children get 90, 0, -90 and -180: top,
        // right, bottom, left. With a radius of 100 the first stands at (100, 200) and the second
        // at (200, 100).
        const float a = Radians(90.0f - float(i++) * fApart);
        child.m_fX = m_fRadius * std::cos(a) + m_fRadius;
        child.m_fY = m_fRadius * std::sin(a) + m_fRadius;
        return false;
    });
}

void XWheelWindow::Spin() {
    // Whole steps until the degrees are used up (a step of 0 never uses them).
    bool bStepped = false;
    if (m_nDegreesLeft >= 1) {
        m_nDegreesLeft -= m_byStep;
        m_fTargetAngle += float(m_byStep);
        // The last step is not shortened, so the target meets the slot exactly when the step
        // divides the total: 1224 at 12 a tick takes 102 steps.
        bStepped = m_nDegreesLeft != 0;
    } else {
        m_nDegreesLeft = 0;
    }
    if (!bStepped && m_fPointAngle + SETTLED > m_fTargetAngle) {
        // Cleared before the event, so a handler that starts the wheel again keeps it running.
        m_byIsWheel = 0;
        RaiseEvent(WHELL_END);
    }
    // A gap of 100 degrees shrinks to 80, then 64, so the pointer slows as it nears the target and
    // does not overshoot it.
    m_fPointAngle += (m_fTargetAngle - m_fPointAngle) * EASING;
}

void XWheelWindow::OnFrame() {
    try {
        if (!IsShown()) return;
        if (m_byLayout) Layout();
        if (m_byIsWheel) Spin();
        XBaseWindow::OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWheelWindow::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnDraw(x, y, scale, alpha);
        if (!m_pPointSprite) return;
        // The base call changed only its own copies, so the wheel's opacity and scale are applied
        // again for the pointer.
        GetWEAlpha(alpha);
        GetWEScale(scale);
        // Over the children, at the wheel's centre.
        m_pPointSprite->setPosition(eng::Vec2((m_fW * 0.5f + m_fX) * scale + x, (m_fH * 0.5f + m_fY) * scale + y));
        m_pPointSprite->setScale(scale);
        m_pPointSprite->setOpacity(alpha);
        m_pPointSprite->setRotation(m_fPointAngle);
        m_pPointSprite->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

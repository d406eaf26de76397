/*
 * Moves a point by velocity and acceleration, one step per call. The ground plane and the height
 * are integrated separately: the plane part ends a move when the target is reached, the height
 * part ends a fall at the ground.
 */
#include "Role/XMoveObj.h"

#include <cmath>

#include "XBase/XCatch.h"

float XMoveObj::m_ofGravity = -1600.0f;
float XMoveObj::m_ofMovScale = 0.0f;

namespace {

// From one side of the target to it or beyond it.
bool Reaches(float from, float to, float target) {
    // A coordinate that already equals the target does not count as reaching it.
    return (from < target && to >= target) || (from > target && to <= target);
}

}  // namespace

int XMoveObj::RunMove(float dt) {
    try {
        if (Still()) return 0;
        StepPlane(dt);
        StepHeight(dt);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XMoveObj::MoveTo(float x, float y, float speed) {
    try {
        if (IsZero(speed)) return;
        // The target is stored before the distance test, so a call from under one pixel away
        // changes the target but leaves the velocity alone.
        m_fToX = x;
        m_fToY = y;
        const float dx = x - m_fX;
        const float dy = y - m_fY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < 1.0f) return;
        // The direction is scaled to the speed: from (0, 0) to (30, 40) at speed 100 the distance
        // is 50 and the velocity (60, 80).
        m_fVX = dx / distance * speed;
        m_fVY = dy / distance * speed;
        m_byMoving = 1;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XMoveObj::Still() const {
    try {
        return IsZero(m_fVX) && IsZero(m_fVY) && IsZero(m_fVH) && IsZero(m_fAX) && IsZero(m_fAY) &&
               IsZero(m_fAH);
    } catch (...) {
        X_LOG_CATCH();
    }
    return true;
}

bool XMoveObj::Crosses(float x, float y) const {
    try {
        // One axis is enough, and StepPlane then sets both coordinates to the target. This keeps a
        // rounding difference on the other axis from letting the object run past.
        return Reaches(m_fX, x, m_fToX) || Reaches(m_fY, y, m_fToY);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMoveObj::StepPlane(float dt) {
    try {
        // Velocity first, then the position.
        if (!IsZero(m_fAX)) m_fVX += m_fAX * dt;
        if (!IsZero(m_fAY)) m_fVY += m_fAY * dt;
        float x = IsZero(m_fVX) ? m_fX : m_fX + dt * m_fVX * m_fScaleX;
        float y = IsZero(m_fVY) ? m_fY : m_fY + dt * m_fVY * m_fScaleY;
        if (m_byMoving) {
            const bool still = IsZero(m_fVX) && IsZero(m_fVY);
            const bool arrived = !still && Crosses(x, y);
            if (arrived) {
                x = m_fToX;
                y = m_fToY;
            }
            if (still || arrived) EndMove();
        }
        m_fX = x;
        m_fY = y;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMoveObj::StepHeight(float dt) {
    try {
        if (!IsZero(m_fAH)) m_fVH += dt * m_fAH;
        if (!IsZero(m_fVH)) m_fH += dt * m_fVH;
        // At or below the ground the height, its speed and its acceleration are all cleared, so
        // gravity has to be set anew for the next fall.
        if (m_fH > 0.00001f) return;
        // Landed.
        m_fH = 0;
        m_fVH = 0;
        m_fAH = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMoveObj::EndMove() {
    try {
        m_byMoving = 0;
        m_fToX = 0;
        m_fToY = 0;
        m_fVX = 0;
        m_fVY = 0;
        m_fAX = 0;
        m_fAY = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

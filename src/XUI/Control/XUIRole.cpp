/*
 * Shows a role inside a window, animates it and can walk the window across its parent. One pointer
 * holds either a role taken from the pool or one lent through SetRole, and m_byLent decides
 * whether a clean-up may touch it. OnFrame advances the role first and then takes one walk step,
 * which moves the window itself, so OnDraw needs no knowledge of the walk. SetMoveInfo needs a
 * role to be set beforehand.
 */
#include "XUI/Control/XUIRole.h"

#include <cmath>

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"

namespace {

constexpr uint8_t kAnyDir = 9;
constexpr uint8_t kSetStand = 4;  // act 20 only
constexpr uint8_t kSetNpc = 5;    // act 0 only
constexpr uint8_t kKindRole = 1;
constexpr uint8_t kKindNpc = 9;
constexpr uint8_t kFaceRight = 0;
constexpr uint8_t kFaceLeft = 1;

// One coordinate a step nearer its target; a step past it (seen from the
// start) stops on it.
void StepTo(float& pos, float start, float target, float speed) {
    if (pos == target) return;
    pos += speed;
    // From start 10 to target 0 at speed -3 the position runs 7, 4, 1, -2; -2 has passed 0, so it
    // becomes exactly 0. WalkStep compares with == and depends on this exact landing.
    if ((start < target && pos > target) || (start > target && pos < target)) pos = target;
}

}  // namespace

bool XUIRole::OnCreate() {
    try {
        m_pRole = nullptr;
        m_fScale = 1.0f;
        m_byIsSkill = 0;
        m_byLent = 0;
        RestInfo();
        return XPooledWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Ends a walk where the window stands: the position and the role's act stay, and no event is
// raised.
void XUIRole::RestInfo() {
    try {
        m_byMoving = 0;
        m_nMoveDelay = 0;
        m_fSpeedX = m_fSpeedY = 0.0f;
        m_stStart = {0.0f, 0.0f};
        m_stTarget = {0.0f, 0.0f};
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::SetRoleById(unsigned short id) {
    try {
        MakeRole(id, kSetStand, kKindRole, ACT_STAND);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::SetNPCById(unsigned short id) {
    try {
        MakeRole(id, kSetNpc, kKindNpc, ACT_NPC);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A lent role the view still holds takes the new id in its place.
void XUIRole::MakeRole(unsigned short id, uint8_t set, uint8_t typeB, uint8_t act) {
    // DelRole empties the pointer for an owned role but keeps a lent one, so the pool is asked
    // only when nothing is left to reuse. A reused role keeps m_byLent ON and so still belongs to
    // its lender.
    DelRole();
    if (id == XRole::kNone) return;
    if (!m_pRole) {
        m_pRole = XRole::TakeFromPool();
        if (!m_pRole) return;
        m_byLent = 0;
    }
    m_pRole->SetRoleID(id);
    m_pRole->m_fRoleScale = m_fScale;
    m_pRole->LoadAction(set);
    m_pRole->SetTypeB(typeB);
    m_pRole->ChangeAct(act, true, kAnyDir);
}

void XUIRole::SetRole(XRole* role) {
    try {
        // Picks the owned role to clean up, unless that same role is being passed in. The clean-up
        // waits until m_pRole has changed, so a ForgetRole call during it no longer matches this
        // view and the new role stays.
        XRole* pOwned = m_pRole && !m_byLent && m_pRole != role ? m_pRole : nullptr;
        m_pRole = role;
        if (pOwned) pOwned->Cleanup();
        if (!role) {
            m_byIsSkill = 0;
            m_byMoving = 0;
            return;
        }
        m_byLent = ON;
        role->m_fX = role->m_fY = role->m_fH = 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::DelRole() {
    try {
        m_byIsSkill = 0;
        m_byMoving = 0;
        if (!m_pRole || m_byLent) return;
        XRole* pRole = m_pRole;
        m_pRole = nullptr;
        pRole->Cleanup();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The order matters: DelRole cleans up an owned role, then DropRole cuts the link to a lent one.
// The other way round, the owned role would be forgotten before its clean-up.
void XUIRole::ReleaseOwned() {
    try {
        DelRole();
        DropRole();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::DropRole() {
    m_pRole = nullptr;
    m_byLent = 0;
    m_byIsSkill = 0;
    m_byMoving = 0;
}

// Compares addresses and does not use the role itself. One role may be lent to several views, so
// the whole pool of views in use is searched.
void XUIRole::ForgetRole(const XRole* role) {
    try {
        if (!role) return;
        XMemPool<XUIRole>::ForEachInUse([role](XUIRole* view) {
            if (view->m_pRole == role) view->DropRole();
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::SetScale(float scale) {
    try {
        if (std::isnan(scale)) return;
        m_fScale = scale;
        if (m_pRole) m_pRole->m_fRoleScale = scale;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::SetIsSkill(bool skill) {
    try {
        m_byIsSkill = skill ? ON : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XUIRole::OnEndlessZone() const { return m_pRole && m_pRole->IsOnEndlessZone(); }

void XUIRole::SetFlipX(bool flip) {
    try {
        if (!m_pRole) return;
        m_pRole->m_byFlip = !OnEndlessZone() && flip ? kFaceLeft : kFaceRight;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::SetMoveInfo(int frames, float x, float y, int delay) {
    try {
        // A refused call returns before RestInfo, so a walk already under way goes on.
        if (frames <= 0 || !m_pRole || !std::isfinite(x) || !std::isfinite(y)) return;
        RestInfo();
        m_byMoving = ON;
        // Going from x 100 to 40 in 30 frames gives a speed of -2 a tick.
        m_fSpeedX = (x - m_fX) / float(frames);
        m_fSpeedY = (y - m_fY) / float(frames);
        m_stStart = {m_fX, m_fY};
        m_stTarget = {x, y};
        FaceTarget(x);
        // A negative delay would count down forever: it is no delay.
        m_nMoveDelay = delay > 0 ? delay : 0;
        if (m_nMoveDelay)
            m_pRole->ChangeAct(ACT_STAND, true, kAnyDir);
        else
            m_pRole->ChangeAct(ACT_RUN, false, kAnyDir);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The endless zone is played facing right whatever the way.
void XUIRole::FaceTarget(float x) {
    if (x < m_fX)
        m_pRole->m_byFlip = OnEndlessZone() ? kFaceRight : kFaceLeft;
    else if (x > m_fX)
        m_pRole->m_byFlip = kFaceRight;
}

void XUIRole::OnFrame() {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnFrame();
        if (m_pRole) m_pRole->OnUIRoleFrame(m_byIsSkill != 0);
        if (m_pRole && m_byMoving) WalkStep();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIRole::WalkStep() {
    if (m_nMoveDelay) {
        // With a delay of 3 the count goes 2, 1, 0 and the run act starts on the third tick; the
        // first movement follows on the fourth.
        if (--m_nMoveDelay == 0) m_pRole->ChangeAct(ACT_RUN, false, kAnyDir);
        return;
    }
    StepTo(m_fX, m_stStart.m_fX, m_stTarget.m_fX, m_fSpeedX);
    StepTo(m_fY, m_stStart.m_fY, m_stTarget.m_fY, m_fSpeedY);
    if (m_fX != m_stTarget.m_fX || m_fY != m_stTarget.m_fY) return;
    // The walk is cleared before the event, so a handler that sets the next walk does not have it
    // wiped here.
    RestInfo();
    m_pRole->ChangeAct(ACT_STAND, true, kAnyDir);
    RaiseEvent(XUIROLE_MOVEEND);
}

void XUIRole::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnDraw(x, y, scale, alpha);
        if (!m_pRole) return;
        // The base call worked on its own copies of alpha and scale, so the window's effects are
        // applied again for the role.
        GetWEAlpha(alpha);
        GetWEScale(scale);
        float fX = x + m_fX, fY = y + m_fY;
        XCamera::Instance()->PosRenderToScenen(fX, fY);
        m_pRole->OnUIRoleDraw(fX, fY, m_fScale * scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

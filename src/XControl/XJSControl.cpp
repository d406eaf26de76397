/*
 * Each update turns the stick's state into one command for the controlled role, a move while
 * touched and a wait otherwise.
 */
#include "XControl/XJSControl.h"

#include "Role/XRole.h"
#include "XBase/XCatch.h"

namespace {

constexpr float kCmdScale = 1000.0f;
constexpr uint8_t kRun = 255;

}  // namespace

void XJSControl::UpdateRole(bool, unsigned char) {
    try {
        XRole* pRole = m_opCtrlRole;
        if (!pRole || pRole->m_pAIData) return;
        if (m_byTouching) {
            // The direction travels as whole thousandths: 0.6 is sent as 600.
            pRole->SendCmd(XRoleCmd{XRoleCmd::MOVE, kRun, int16_t(m_fDirX * kCmdScale), int16_t(m_fDirY * kCmdScale)});
            return;
        }
        m_fRadius = m_fRestRadius;
        pRole->SendCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XJSControl::OnTouchLost() {
    try {
        // Must come first: UpdateRole ignores its arguments and goes by m_byTouching.
        XJoystick::OnTouchLost();
        if (LiveCtrlRole()) UpdateRole(true, 255);
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Gives map objects their map pointer, their place in a linked list and the shared slow-motion
 * clock, which sets both the movement step and the ticks on which animations advance.
 */
#include "Role/XMapObj.h"

#include "XBase/XCatch.h"
#include "XBase/XLinkManager.h"
#include "XBase/XMemLog.h"

uint8_t XMapObj::m_bySlow = 0;
float XMapObj::m_fSlowVal = 0.2f;
uint8_t XMapObj::m_byLight = 0;
eng::Color4B XMapObj::m_stLhtClr{0, 0, 0, 0};

namespace {

constexpr float kTickTime = 0.03f;

}  // namespace

XMapObj::XMapObj() { XMemLog::m_dwNew += uint32_t(sizeof(XMapObj)); }

XMapObj::~XMapObj() {
    // A list never holds a destroyed object.
    if (m_pLinkOwner) m_pLinkOwner->XLM_DelLinkItem(this);
    XMemLog::m_dwNew -= uint32_t(sizeof(XMapObj));
}

void XMapObj::OnEnterMap(XMap* map) {
    try {
        m_pMap = map;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMapObj::OnLeaveMap(XMap*) {
    try {
        m_pMap = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

float XMapObj::TickTime() {
    try {
        // With the factor 0.2 the step shrinks from 0.03 to 0.006 seconds.
        return m_bySlow ? m_fSlowVal * kTickTime : kTickTime;
    } catch (...) {
        X_LOG_CATCH();
    }
    return kTickTime;
}

bool XMapObj::AnimateThisTick() {
    try {
        if (!m_bySlow) return true;
        // A factor of 1 or more (or none) slows nothing down.
        const int every = m_fSlowVal > 0.0f && m_fSlowVal < 1.0f ? int(1.0f / m_fSlowVal) : 1;
        return m_bySlow % every == 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return true;
}

#include "XNumEffect/XComboEffect.h"

#include <algorithm>

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"

float XComboEffect::CalLJNum() {
    try {
        ++m_wComboNum;
        m_wComboMax = std::max(m_wComboMax, m_wComboNum);
        XDirector* director = XDirector::sharedDirector();
        const float now = director ? director->GetLogicTime() * 1000.0f : 0.0f;
        m_fDeadline = float(m_wComboTime) + now;
        return m_fDeadline;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XComboEffect::OnFrame() {}

void XComboEffect::OnDraw() {}

void XComboEffect::Reset() {
    try {
        m_wComboNum = 0;
        m_wComboMax = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

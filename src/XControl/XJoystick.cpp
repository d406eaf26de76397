#include "XControl/XJoystick.h"

#include "XBase/XCatch.h"

uint8_t XJoystick::m_bDrawLine = 0;
XRole* XJoystick::m_opCtrlRole = nullptr;
uint8_t XJoystick::m_byKeyCache = 255;

void XJoystick::SetCtrlRect(const eng::Rect& rect, const eng::Vec2& centre, float radius) {
    m_stCtrlRect = rect;
    m_stCentre = centre;
    m_fRadius = radius;
    m_fRadiusSq = radius * radius;
}

void XJoystick::OnDraw(bool) {
    try {
        ++m_dwDrawCount;
    } catch (...) {
        X_LOG_CATCH();
    }
}

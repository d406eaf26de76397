#pragma once
// The base of the on-screen controls, in its least form: the control area, the
// centre and the radius the game scene gives it. The controls' own issue
// completes it with touch handling and drawing.
#include <cstdint>

#include "engine/base/Types.h"

class XRole;

class XJoystick {
public:
    XJoystick() = default;
    virtual ~XJoystick() = default;

    // Stores the control rectangle, the centre, the radius and its square.
    void SetCtrlRect(const eng::Rect& rect, const eng::Vec2& centre, float radius);
    // Least form: counts its calls and draws nothing yet (the controls' issue
    // draws the sprites, and with debug the circles).
    virtual void OnDraw(bool debug);

    static uint8_t m_bDrawLine;  // while set, the controls draw their debug circles
    static XRole* m_opCtrlRole;  // the controlled role, null for none
    static uint8_t m_byKeyCache; // the cached gesture, 255 none

    eng::Rect m_stCtrlRect;
    eng::Vec2 m_stCentre;
    float m_fRadius = 0.0f;
    float m_fRadiusSq = 0.0f;
    uint8_t m_byStrictArea = 255;  // while set, moves and ends count only inside the area
    uint32_t m_dwDrawCount = 0;    // OnDraw calls so far
};

#pragma once
// The movement stick: while its finger is down the controlled role runs in the
// stick's direction; when the finger lifts it waits.
#include "XBase/XSingleton.h"
#include "XControl/XJoystick.h"

class XJSControl : public XJoystick, public XSingleton<XJSControl> {
public:
    // Touching: a run in the snapped direction; released: back to the idle
    // radius and a wait. Nothing for a role the AI drives.
    void UpdateRole(bool touch, unsigned char key) override;
    // The finger lifted off the stick's area: the role stops where it is
    // going, the lift point is not taken as a direction.
    void OnTouchLost() override;

    float m_fRestRadius = 0.0f;   // the radius returns to it when the stick is let go
    float m_fThreshold = 0.0f;    // set by the game layer, read by nothing
    float m_fOuterRadius = 0.0f;  // likewise
};

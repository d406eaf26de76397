#pragma once
// The movement stick, in its least form: the radii the game scene sets. The
// controls' own issue completes it.
#include "XBase/XSingleton.h"
#include "XControl/XJoystick.h"

class XJSControl : public XJoystick, public XSingleton<XJSControl> {
public:
    float m_fRestRadius = 0.0f;  // the radius returns to it when the stick is let go
    float m_fThreshold = 0.0f;
    float m_fOuterRadius = 0.0f;
};

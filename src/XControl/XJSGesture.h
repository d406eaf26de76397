#pragma once
// The swipe-gesture pad, in its least form: the swipe threshold the game scene
// sets. The controls' own issue completes it.
#include "XBase/XSingleton.h"
#include "XControl/XJoystick.h"

class XJSGesture : public XJoystick, public XSingleton<XJSGesture> {
public:
    float m_fSwipe = 0.0f;  // the shortest move that counts as a swipe
};

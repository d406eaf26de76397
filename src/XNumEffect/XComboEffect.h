#pragma once
// The combo counter of the controlled role's hits, in its least form: the
// count, the highest count and the deadline the map's collision pass feeds.
// Its looks, its drawing and the expiry come with the combat issue that
// completes it.
#include <cstdint>

#include "XBase/XSingleton.h"

class XComboEffect : public XSingleton<XComboEffect> {
public:
    // Counts one hit; the new deadline in director milliseconds.
    float CalLJNum();
    // Once per map tick; nothing yet.
    void OnFrame();
    // Once per drawn frame; nothing yet.
    void OnDraw();
    // The count and the highest count back to 0.
    void Reset();

    uint16_t m_wComboTime = 5000;  // ms a combo waits for its next hit
    uint16_t m_wComboNum = 0;
    uint16_t m_wComboMax = 0;
    float m_fDeadline = 0;
};

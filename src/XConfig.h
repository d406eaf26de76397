#pragma once
// The game's configuration: the engine's configuration object extended with the
// game clock that every game timer reads, and the screen-effect switch.
#include <cstdint>

#include "XBase/XSingleton.h"
#include "engine/base/Configuration.h"

class XConfig : public eng::Configuration, public XSingleton<XConfig> {
public:
    XConfig();
    ~XConfig() override;

    // Milliseconds: the director's accumulated logic time + 1 s, taken from its
    // exact count (not in float, whose steps would coarsen over a long run), so
    // it starts at 1,000 and stands still within one logic pass; 0xFFFFFFFF
    // when the director cannot be had.
    uint32_t GetTickCount();

    // The screen effects' back-buffer switch; 255 at load. Kept beside the
    // screen copy, which turns it off on a device that cannot copy.
    static uint8_t& m_byScrEffect;
};

#pragma once
// The animation loader, in its least form: the start the game scene calls. The
// animations' own issue completes it with its loader thread.
#include <cstdint>

class XTexInitThread {
public:
    XTexInitThread() = delete;

    // Starts loading every animation table; 1.
    static int InitAllAnimation();

    static uint32_t m_dwInitStamp;  // XCallStamp of the last InitAllAnimation
};

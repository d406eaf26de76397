#pragma once
// The effect, in its least form: the one-time set-up the game scene calls. The
// effects' own issue completes it.
#include <cstdint>

class XEffect {
public:
    XEffect() = delete;

    // Prepares the effect pools and tables; 1.
    static int Initialize();

    static uint32_t m_dwInitStamp;  // XCallStamp of the last Initialize
};

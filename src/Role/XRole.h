#pragma once
// The role, in its least form: the one-time set-up the game scene calls. The
// roles' own issue completes it.
#include <cstdint>

class XRole {
public:
    XRole() = delete;

    // Prepares the role pools and tables; 1.
    static int Initialize();

    static uint32_t m_dwInitStamp;  // XCallStamp of the last Initialize
};

#pragma once
// The window-type table, in its least form: it records that the game scene
// asked for the types. The UI's own issue completes it with the control
// classes and the layout registration.
#include <cstdint>

class XWindowType {
public:
    XWindowType() = delete;

    // Registers every window type; 1.
    static int InitAllType();

    static uint32_t m_dwInitStamp;  // XCallStamp of the last InitAllType
};

#pragma once
// A process-wide sequence for the least forms of subsystems still to come: each
// keeps the stamp of its last call, so the order in which the game scene set
// them up can be seen. GL thread only.
#include <cstdint>

class XCallStamp {
public:
    XCallStamp() = delete;

    // The next number of the sequence, 1 and up.
    static uint32_t Next();
    // Keeps the next number in `stamp`; 1, the least forms' success.
    static int Mark(uint32_t& stamp);

private:
    static uint32_t m_dwLast;
};

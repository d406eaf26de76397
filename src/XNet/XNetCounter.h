#pragma once
// How many messages of each id the protocol queued to send and decoded from
// the server since the start (or the last Reset), for the run's report and the
// tests. GL thread only, as the protocol's queue and decoder are.
#include <cstdint>

#include "XNet/XNetHeader.h"

class XNetCounter {
public:
    static constexpr uint32_t kIds = XNetHeader::kMaxID + 1;

    XNetCounter() = delete;

    static void CountSent(uint16_t id);
    static void CountReceived(uint16_t id);
    // 0 for an id above kMaxID.
    static uint32_t GetSent(uint16_t id);
    static uint32_t GetReceived(uint16_t id);
    static void Reset();

private:
    static uint32_t m_adwSent[kIds];
    static uint32_t m_adwReceived[kIds];
};

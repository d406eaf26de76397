#pragma once
// A clock that moves only when told to. Sleeping on it advances it at once, so
// code that waits in steps (bounded joins, frame pacing) runs instantly in tests.
#include <atomic>
#include <cstdint>

#include "Clock.h"

namespace plat {

class ManualClock final : public Clock {
public:
    explicit ManualClock(uint64_t startMicros = 1'000'000'000'000ull) : m_now(startMicros) {}

    uint64_t nowMicros() override { return m_now.load(std::memory_order_acquire); }
    void sleepMicros(uint64_t micros) override;

    void advanceMicros(uint64_t micros) { m_now.fetch_add(micros, std::memory_order_acq_rel); }
    void advanceMillis(uint64_t millis) { advanceMicros(millis * 1000u); }
    void setMicros(uint64_t micros) { m_now.store(micros, std::memory_order_release); }

    uint32_t sleepCount() const { return m_sleeps.load(std::memory_order_acquire); }
    uint64_t sleptMicros() const { return m_slept.load(std::memory_order_acquire); }

private:
    std::atomic<uint64_t> m_now;
    std::atomic<uint32_t> m_sleeps{0};
    std::atomic<uint64_t> m_slept{0};
};

}  // namespace plat

#include "ManualClock.h"

#include <thread>

namespace plat {

void ManualClock::sleepMicros(uint64_t micros) {
    m_slept.fetch_add(micros, std::memory_order_acq_rel);
    advanceMicros(micros);
    m_sleeps.fetch_add(1, std::memory_order_acq_rel);
    // Let a worker that the sleeper waits for make progress.
    std::this_thread::yield();
}

}  // namespace plat

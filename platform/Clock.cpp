/*
 * Keeps one process-wide atomic pointer to the clock in use, which starts at the system clock and
 * can be swapped at run time.
 */
#include "Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

class SystemClock final : public Clock {
public:
    uint64_t nowMicros() override {
        using namespace std::chrono;
        return uint64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    }
    void sleepMicros(uint64_t micros) override {
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

}  // namespace

Clock& clock() { return *g_clock.load(std::memory_order_acquire); }

Clock* setClock(Clock* replacement) {
    Clock* previous = g_clock.exchange(replacement ? replacement : &g_systemClock,
                                       std::memory_order_acq_rel);
    // The built-in clock is reported as null, so passing the result back to setClock restores what
    // was in use before.
    return previous == &g_systemClock ? nullptr : previous;
}

}  // namespace plat

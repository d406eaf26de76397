#pragma once
// Wall-clock time and sleep for the whole system. Nothing else reads the time
// or sleeps directly, so tests can swap in a manual clock.
#include <cstdint>

#include "platform/ScopedReplacement.h"

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch.
    virtual uint64_t nowMicros() = 0;
    virtual void sleepMicros(uint64_t micros) = 0;
};

// The clock in use: the system clock unless a test installed another one.
Clock& clock();
// Installs a clock (nullptr restores the system clock); returns the previous one.
Clock* setClock(Clock* replacement);

inline uint64_t nowMicros() { return clock().nowMicros(); }
inline void sleepMicros(uint64_t micros) { clock().sleepMicros(micros); }
inline void sleepMillis(uint32_t millis) { clock().sleepMicros(uint64_t(millis) * 1000u); }

// Installs a clock for the life of a scope.
using ScopedClock = ScopedReplacement<Clock, setClock>;

}  // namespace plat

#pragma once
// The rate limit: one bucket of byte tokens shared by every connection,
// filled in real time (the server is test equipment and runs on the wall
// clock, not on the client's manual one).
#include <chrono>
#include <cstddef>
#include <mutex>

#include "StopSignal.h"

namespace xhttpd {

class TokenBucket {
public:
    // Bytes per second; 0 lifts the limit.
    void setRate(size_t bytesPerSecond);
    // How many of `want` bytes may go now, at least one: waits for tokens
    // until the stop comes, and then gives 0.
    size_t take(size_t want, const StopSignal& stop);

private:
    using Clock = std::chrono::steady_clock;
    // Tokens granted now, or 0 with the milliseconds to wait in `waitMs`.
    size_t grant(size_t want, int& waitMs);

    std::mutex m_mutex;
    size_t m_nRate = 0;
    double m_fTokens = 0;
    Clock::time_point m_tFilled = Clock::now();
};

}  // namespace xhttpd

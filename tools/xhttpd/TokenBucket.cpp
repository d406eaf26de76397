#include "TokenBucket.h"

#include <algorithm>
#include <cmath>

namespace xhttpd {

void TokenBucket::setRate(size_t bytesPerSecond) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nRate = bytesPerSecond;
    m_fTokens = 0;
    m_tFilled = Clock::now();
}

size_t TokenBucket::take(size_t want, const StopSignal& stop) {
    while (want > 0 && !stop.raised()) {
        int nWaitMs = 0;
        const size_t nGranted = grant(want, nWaitMs);
        if (nGranted > 0) return nGranted;
        if (stop.waitFor(nWaitMs)) break;
    }
    return 0;
}

size_t TokenBucket::grant(size_t want, int& waitMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nRate == 0) return want;
    // A tenth of a second's worth at most: bursts stay short, so the rate
    // holds over any stretch a test or the sample run looks at.
    const double fCapacity = std::max(1.0, double(m_nRate) / 10);
    const Clock::time_point tNow = Clock::now();
    const double fElapsed = std::chrono::duration<double>(tNow - m_tFilled).count();
    m_fTokens = std::min(fCapacity, m_fTokens + fElapsed * double(m_nRate));
    m_tFilled = tNow;
    const double fWanted = std::min(double(want), fCapacity);
    if (m_fTokens >= fWanted) {
        const size_t nGranted = size_t(std::min(m_fTokens, fWanted));
        m_fTokens -= double(nGranted);
        return nGranted;
    }
    waitMs = std::max(1, int(std::ceil((fWanted - m_fTokens) * 1000.0 / double(m_nRate))));
    return 0;
}

}  // namespace xhttpd

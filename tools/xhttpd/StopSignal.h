#pragma once
// The server's stop, seen by every thread at once: a flag and a pipe that
// turns readable when it is raised, so that a thread blocked in poll() on a
// socket wakes at once instead of polling on a short timeout.
#include <atomic>

namespace xhttpd {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool ok() const { return m_anPipe[0] >= 0; }
    void raise();
    // Lowered again for the next start; only when no thread waits on it.
    void lower();
    bool raised() const { return m_bRaised.load(); }
    // Readable once raised: for a poll() beside a socket.
    int fd() const { return m_anPipe[0]; }
    // Waits up to `ms` milliseconds; true when the stop came.
    bool waitFor(int ms) const;

private:
    int m_anPipe[2] = {-1, -1};
    std::atomic<bool> m_bRaised{false};
};

}  // namespace xhttpd

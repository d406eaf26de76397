/*
 * Pairs an atomic flag with a pipe whose single byte waiters poll for but do not read, so one
 * raise wakes them all and the pipe stays readable until lower() drains it.
 */
#include "StopSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace xhttpd {

StopSignal::StopSignal() {
    if (pipe2(m_anPipe, O_CLOEXEC | O_NONBLOCK) != 0) m_anPipe[0] = m_anPipe[1] = -1;
}

StopSignal::~StopSignal() {
    for (int nFd : m_anPipe)
        if (nFd >= 0) close(nFd);
}

void StopSignal::raise() {
    // The exchange lets only the first raise write its byte.
    if (m_bRaised.exchange(true) || !ok()) return;
    const char cByte = 1;
    // The pipe is empty while lowered, so one byte always fits.
    if (write(m_anPipe[1], &cByte, 1) != 1) return;
}

void StopSignal::lower() {
    char acDrain[16];
    while (ok() && read(m_anPipe[0], acDrain, sizeof(acDrain)) > 0) {
    }
    m_bRaised.store(false);
}

bool StopSignal::waitFor(int ms) const {
    if (raised()) return true;
    pollfd stPoll{m_anPipe[0], POLLIN, 0};
    return poll(&stPoll, 1, ms) > 0 || raised();
}

}  // namespace xhttpd

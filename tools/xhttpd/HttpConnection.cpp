/*
 * Reads one request header from a socket and sends the answer's bytes without ever blocking inside
 * recv or send. Transfers are tried with MSG_DONTWAIT, and the waiting is left to wait(), which
 * polls the socket beside the stop signal's pipe. A raised stop therefore ends a read, a blocked
 * send, a stall or the closing drain the same way, as a failed wait.
 */
#include "HttpConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace xhttpd {

HttpConnection::HttpConnection(int fd, const StopSignal& stop) : m_nFd(fd), m_oStop(stop) {}

HttpConnection::~HttpConnection() {
    if (m_nFd >= 0) close(m_nFd);
}

HttpConnection::Read HttpConnection::readHeader(std::string& header) {
    header.clear();
    char acBuf[4096];
    while (wait(POLLIN, -1)) {
        const ssize_t nRead = recv(m_nFd, acBuf, sizeof(acBuf), MSG_DONTWAIT);
        if (nRead < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (nRead <= 0) break;
        // The empty line may be split between two reads, so the search steps back three bytes:
        // with "\r\n\r" held, a lone "\n" completes it.
        const size_t nFrom = header.size() < 3 ? 0 : header.size() - 3;
        header.append(acBuf, size_t(nRead));
        const size_t nEnd = header.find("\r\n\r\n", nFrom);
        // An empty line found at 8,190 would end the header at 8,194, over the bound, and falls
        // through to TooLarge.
        if (nEnd != std::string::npos && nEnd + 4 <= kMaxHeader) {
            header.resize(nEnd + 4);
            return Read::Header;
        }
        if (header.size() >= kMaxHeader) {
            header.resize(kMaxHeader);
            return Read::TooLarge;
        }
    }
    return Read::Closed;
}

bool HttpConnection::send(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t nSent = ::send(m_nFd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (nSent > 0) {
            data += nSent;
            size -= size_t(nSent);
        } else if (nSent < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (!wait(POLLOUT, -1)) {
            return false;
        }
    }
    return true;
}

bool HttpConnection::pause(int ms) const { return !m_oStop.waitFor(ms); }

void HttpConnection::stall() {
    while (wait(POLLIN, -1) && drain()) {
    }
}

void HttpConnection::finish() {
    shutdown(m_nFd, SHUT_WR);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point tEnd = Clock::now() + std::chrono::milliseconds(500);
    for (Clock::time_point tNow = Clock::now(); tNow < tEnd; tNow = Clock::now()) {
        // The cast drops fractions, so one is added: with 0.4 ms left it polls for 1 ms instead of
        // spinning at 0. Counting down to a fixed end bounds a client that keeps sending.
        const int nLeftMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - tNow).count()) + 1;
        if (!wait(POLLIN, nLeftMs) || !drain()) break;
    }
}

bool HttpConnection::wait(short events, int ms) const {
    pollfd astPoll[2] = {{m_nFd, events, 0}, {m_oStop.fd(), POLLIN, 0}};
    while (!m_oStop.raised()) {
        const int nReady = poll(astPoll, 2, ms);
        if (nReady < 0 && errno == EINTR) continue;
        // POLLERR and POLLHUP count as ready too, so the caller's next recv or send meets the
        // error itself.
        return nReady > 0 && astPoll[0].revents != 0 && !m_oStop.raised();
    }
    return false;
}

bool HttpConnection::drain() {
    char acBuf[4096];
    const ssize_t nRead = recv(m_nFd, acBuf, sizeof(acBuf), MSG_DONTWAIT);
    return nRead > 0 || (nRead < 0 && (errno == EAGAIN || errno == EINTR));
}

}  // namespace xhttpd

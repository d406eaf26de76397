/*
 * Runs one IPv4 TCP connection on a non-blocking descriptor, with each socket wait spent in poll
 * for a limited time. Reset comes first, as it makes the descriptor and prepares the address that
 * Connect fills in; Send and Recv follow. Shutdown may come from another thread: it wakes a
 * waiting call but leaves the descriptor to Close, and the two share a lock.
 */
#include "XHttp/XSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "XBase/XCatch.h"
#include "platform/NameResolver.h"

namespace XHttp {
namespace {

// Close and Shutdown come from two threads: a shutdown must never reach a
// descriptor number that was closed and handed out again meanwhile.
std::mutex g_stCloseLock;

// After these errors the transfer can go on, so Send and Recv wait again instead of failing. Even
// after poll reports a socket ready, the call itself may still find nothing to do.
bool IsRetry(int nError) { return nError == EAGAIN || nError == EWOULDBLOCK || nError == EINTR; }

// 0 once the socket is ready for `events` (or has an error or hang-up for the
// next call to report), else the errno: ETIMEDOUT past the time-out.
int WaitReady(int hSocket, short events) {
    // poll ignores a negative descriptor and would sit out the whole time-out, so a closed socket
    // is reported at once.
    if (hSocket < 0) return EBADF;
    pollfd stPoll{hSocket, events, 0};
    // poll takes an int and waits without end on a negative one, so larger settings are held at
    // INT_MAX.
    const int nWait = XSocket::m_dwTimeoutMs > uint32_t(INT_MAX) ? INT_MAX : int(XSocket::m_dwTimeoutMs);
    int nReady = 0;
    do {
        nReady = poll(&stPoll, 1, nWait);
    } while (nReady < 0 && errno == EINTR);
    if (nReady < 0) return errno;
    return nReady == 0 ? ETIMEDOUT : 0;
}

// The connect's outcome as an errno: 0 when connected.
int FinishConnect(int hSocket) {
    // A non-blocking connect makes the socket writable when it ends, whether it succeeded or not;
    // SO_ERROR then tells which.
    const int nWait = WaitReady(hSocket, POLLOUT);
    if (nWait) return nWait;
    int nError = 0;
    socklen_t nLen = sizeof nError;
    return getsockopt(hSocket, SOL_SOCKET, SO_ERROR, &nError, &nLen) == 0 ? nError : errno;
}

}  // namespace

uint32_t XSocket::m_dwTimeoutMs = 15000;

XSocket::XSocket() : m_hSocket(-1), m_stAddr{} {}

XSocket::~XSocket() {
    try {
        Close();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XSocket::Reset() {
    try {
        Close();
        // Non-blocking: every call waits in poll, bounded by the time-out.
        m_hSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Close has just zeroed the address, so the family must be set after it on every Reset.
        m_stAddr.sin_family = AF_INET;
        if (m_hSocket >= 0) return 1;
        XDebugLog::Log("[XHttpSocket]socket reset failed with %d!", errno);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XSocket::Connect(const char* host, uint16_t port) {
    try {
        std::string szDotted(host);
        // A dotted address needs no lookup. Only when this parse fails is the resolver asked, and
        // its dotted answer goes through the same parse.
        if (inet_pton(AF_INET, host, &m_stAddr.sin_addr) != 1 &&
            (!plat::resolveIPv4(host, szDotted) || inet_pton(AF_INET, szDotted.c_str(), &m_stAddr.sin_addr) != 1)) {
            XDebugLog::Log("[XHttpSocket]connect %s : %d failed!", host, int(port));
            return 0;
        }
        m_stAddr.sin_port = htons(port);
        const int hSocket = m_hSocket;
        int nError = 0;
        // EINPROGRESS is the usual start of a non-blocking connect, not a failure, so its outcome
        // is awaited.
        if (connect(hSocket, reinterpret_cast<const sockaddr*>(&m_stAddr), sizeof m_stAddr) != 0)
            nError = errno == EINPROGRESS ? FinishConnect(hSocket) : errno;
        if (!nError) return 1;
        XDebugLog::Log("[XHttpSocket]socket connect with error %d!", nError);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XSocket::Send(const char* data, uint32_t len) {
    try {
        uint32_t dwSent = 0;
        // send may take only part of the data: if 600 of 1000 bytes went out, the next round
        // offers the other 400. The time-out bounds each wait, not the whole transfer.
        while (dwSent < len) {
            const int hSocket = m_hSocket;
            int nError = WaitReady(hSocket, POLLOUT);
            if (!nError) {
                // Without MSG_NOSIGNAL, sending on a connection the peer has closed would raise
                // SIGPIPE, which ends the process by default; with it the call fails with EPIPE.
                const ssize_t nSent = send(hSocket, data + dwSent, len - dwSent, MSG_NOSIGNAL);
                if (nSent >= 0) {
                    dwSent += uint32_t(nSent);
                    continue;
                }
                nError = errno;
                if (IsRetry(nError)) continue;
            }
            XDebugLog::Log("[XHttpSocket]send %d with error %d!", int(len), nError);
            return -1;
        }
        return int(len);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XSocket::Recv(char* buf, uint32_t len) {
    try {
        for (;;) {
            const int hSocket = m_hSocket;
            int nError = WaitReady(hSocket, POLLIN);
            if (!nError) {
                const ssize_t nRead = recv(hSocket, buf, len, 0);
                if (nRead >= 0) return int(nRead);
                nError = errno;
                if (IsRetry(nError)) continue;
            }
            XDebugLog::Log("[XHttpSocket]Recv %d with error %d!", int(len), nError);
            return -1;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XSocket::Close() {
    try {
        std::lock_guard<std::mutex> stGuard(g_stCloseLock);
        // The exchange leaves -1 behind, so a repeated Close, such as the destructor's, does not
        // close the same number twice.
        const int hSocket = m_hSocket.exchange(-1);
        if (hSocket >= 0) ::close(hSocket);
        std::memset(&m_stAddr, 0, sizeof m_stAddr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSocket::Shutdown() {
    try {
        std::lock_guard<std::mutex> stGuard(g_stCloseLock);
        const int hSocket = m_hSocket;
        // The member keeps its value here, so the owner's Close still has the descriptor to
        // release.
        if (hSocket >= 0) shutdown(hSocket, SHUT_RDWR);
    } catch (...) {
        X_LOG_CATCH();
    }
}

}  // namespace XHttp

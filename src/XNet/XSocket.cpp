/*
 * Wraps a POSIX descriptor for a thread that must not stall. Reset makes the descriptor, Connect
 * points it at a peer under a time limit, and Send and Recv then move what can be moved at once.
 * Connect makes no descriptor itself, so Reset has to come first. Reset, Reconnect and the
 * destructor all go through Close, which forgets the peer, raises the generation and reports the
 * loss.
 */
#include "XNet/XSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Game/XGameStateManger.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"

namespace {

// The failures that only mean "not now": nothing was moved.
bool IsTransient(int error) { return error == 0 || error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// Neither call may wait on the GL thread, nor raise SIGPIPE at a peer's reset.
constexpr int kNoWait = MSG_DONTWAIT | MSG_NOSIGNAL;

}  // namespace

uint32_t XSocket::m_dwConnectWaitMs = 10000;

XSocket::XSocket() : m_hSocket(-1), m_stAddr{}, m_szHost{}, m_wPort(0) { XMemLog::m_dwNew += sizeof(*this); }

XSocket::XSocket(const char* host, uint16_t port) : XSocket() {
    try {
        KeepPeer(host, port);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XSocket::~XSocket() {
    try {
        Close();
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= sizeof(*this);
}

int XSocket::Reset() {
    try {
        Close();
        m_hSocket = socket(AF_INET, SOCK_STREAM, 0);
        m_stAddr.sin_family = AF_INET;
        XDirector::DebugLog("XSOCKET Reset");
        if (m_hSocket == -1) {
            XDirector::DebugLog("create socket ivalid!");
            return 0;
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

// The peer is kept before the attempt, so Reconnect can try again after a failure. A failed
// connect leaves the descriptor open.
int XSocket::Connect(const char* host, uint16_t port) {
    try {
        KeepPeer(host, port);
        m_stAddr.sin_family = AF_INET;
        m_stAddr.sin_port = htons(port);
        m_stAddr.sin_addr.s_addr = inet_addr(m_szHost);
        // inet_addr gives INADDR_NONE for text that is no dotted address; no connect is tried
        // then, and EADDRNOTAVAIL stands in as the logged error.
        const int nError = m_stAddr.sin_addr.s_addr == INADDR_NONE ? EADDRNOTAVAIL : ConnectBounded();
        if (nError == 0) return 1;
        XDirector::DebugLog("Connect %s:%d with error %d!", m_szHost, int(port), nError);
        return 0;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

int XSocket::ConnectBounded() {
    try {
        if (!IsValid()) return EBADF;
        // Non-blocking for the connect only, so that a silent peer cannot hold
        // the GL thread past the bound.
        const int nFlags = fcntl(m_hSocket, F_GETFL, 0);
        fcntl(m_hSocket, F_SETFL, nFlags | O_NONBLOCK);
        int nError = 0;
        // On a non-blocking descriptor EINPROGRESS is the normal start of a connect, not a
        // failure. The old flags are put back below whatever the outcome.
        if (connect(m_hSocket, reinterpret_cast<const sockaddr*>(&m_stAddr), sizeof(m_stAddr)) != 0)
            nError = errno == EINPROGRESS ? WaitConnected() : errno;
        fcntl(m_hSocket, F_SETFL, nFlags);
        return nError;
    } catch (...) {
        X_LOG_CATCH();
        return EFAULT;
    }
}

int XSocket::WaitConnected() {
    try {
        pollfd stPoll{m_hSocket, POLLOUT, 0};
        // poll takes an int and waits without end on a negative one: 3000000000 would turn into
        // -1294967296, so large values are capped.
        const int nWait = m_dwConnectWaitMs > uint32_t(INT_MAX) ? INT_MAX : int(m_dwConnectWaitMs);
        int nReady = 0;
        do {
            nReady = poll(&stPoll, 1, nWait);
        } while (nReady < 0 && errno == EINTR);
        if (nReady == 0) return ETIMEDOUT;
        if (nReady < 0) return errno;
        // POLLOUT tells just that the attempt is over, for better or worse; SO_ERROR holds how it
        // ended, 0 meaning connected.
        int nError = 0;
        socklen_t nLen = sizeof(nError);
        if (getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &nError, &nLen) != 0) return errno;
        return nError;
    } catch (...) {
        X_LOG_CATCH();
        return EFAULT;
    }
}

// May send less than len: the caller has to keep the rest and offer it again.
int XSocket::Send(const char* data, uint32_t len, uint32_t flags) {
    try {
        const ssize_t nSent = send(m_hSocket, data, len, int(flags) | kNoWait);
        if (nSent >= 0) return int(nSent);
        // Saved first, because the log call may change errno.
        const int nError = errno;
        if (IsTransient(nError)) return 0;
        XDirector::DebugLog("send %d with error %d!", int(len), nError);
        return -1;
    } catch (...) {
        X_LOG_CATCH();
        return -1;
    }
}

int XSocket::Recv(char* buf, uint32_t size, uint32_t flags) {
    try {
        const ssize_t nRead = recv(m_hSocket, buf, size, int(flags) | kNoWait);
        if (nRead > 0) return int(nRead);
        if (nRead == 0) {
            // A read of 0 bytes marks the peer's close only if bytes were asked for; with size 0
            // it proves nothing.
            m_byPeerClosed = size > 0 ? 1 : 0;
            return 0;
        }
        const int nError = errno;
        if (IsTransient(nError)) return 0;
        XDirector::DebugLog("Recv %d with error %d!", int(size), nError);
        return -1;
    } catch (...) {
        X_LOG_CATCH();
        return -1;
    }
}

bool XSocket::SetNonBlocking(bool) { return IsValid(); }

int XSocket::SetNoDelay(bool on) { return SetOption(IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0, "SetNoDelay"); }

int XSocket::SetReceiveBufferSize(uint32_t size) {
    return SetOption(SOL_SOCKET, SO_RCVBUF, int(size), "SetReceiveBufferSize");
}

int XSocket::SetSendBufferSize(uint32_t size) {
    return SetOption(SOL_SOCKET, SO_SNDBUF, int(size), "SetSendBufferSize");
}

// Options belong to the descriptor, so they must be set after Reset and again after each Reset or
// Reconnect. With no socket open, setsockopt fails and this logs and returns 0.
int XSocket::SetOption(int level, int name, int value, const char* what) {
    try {
        if (setsockopt(m_hSocket, level, name, &value, sizeof(value)) == 0) return 1;
        XDirector::DebugLog("%s %d with error %d!", what, value, errno);
        return 0;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

int XSocket::Reconnect() {
    try {
        // Reset clears the peer, so it is taken first.
        char szHost[sizeof m_szHost];
        std::memcpy(szHost, m_szHost, sizeof szHost);
        const uint16_t wPort = m_wPort;
        return Reset() ? Connect(szHost, wPort) : 0;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

// Every open descriptor is closed and reported once, whatever getsockopt says.
void XSocket::Close() {
    try {
        const int hSocket = m_hSocket;
        // The field is cleared before the report, so a Close called from within OnNetClose finds
        // -1 and stops there instead of closing or reporting twice. The generation has moved by
        // then as well.
        m_hSocket = -1;
        m_byPeerClosed = 0;
        // Done even when no descriptor was open. After a plain Close, Reconnect has no address
        // left to use.
        ClearPeer();
        if (hSocket == -1) return;
        close(hSocket);
        ++m_dwGeneration;
        XGameStateManger::OnNetClose();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// True after Close, since the query fails on -1. Reading SO_ERROR also clears the pending error on
// the socket.
bool XSocket::IsSocketError() const {
    try {
        int nError = 0;
        socklen_t nLen = sizeof(nError);
        return getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &nError, &nLen) != 0;
    } catch (...) {
        X_LOG_CATCH();
        return true;
    }
}

void XSocket::ClearPeer() {
    try {
        m_stAddr = sockaddr_in{};
        m_szHost[0] = '\0';
        m_wPort = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Host text is cut to 23 characters and a null becomes empty. host must not point into m_szHost,
// because snprintf may not read from its own target; Reconnect passes a copy.
void XSocket::KeepPeer(const char* host, uint16_t port) {
    try {
        std::snprintf(m_szHost, sizeof m_szHost, "%s", host ? host : "");
        m_wPort = port;
    } catch (...) {
        X_LOG_CATCH();
    }
}

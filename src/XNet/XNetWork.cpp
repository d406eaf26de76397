#include "XNet/XNetWork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"

XNetWork::XNetWork() : m_nSocket(-1), m_dwRecvCount(0) { XMemLog::m_dwNew += sizeof(*this); }

XNetWork::~XNetWork() {
    CloseSocket();
    XMemLog::m_dwNew -= sizeof(*this);
}

void XNetWork::Init() {}

void XNetWork::Run() { m_dwRunStamp = XCallStamp::Next(); }

bool XNetWork::ConnectToServer(const char* host, unsigned short port) {
    try {
        XDirector::DebugLog("start connect to server : %s:%d", host, port);
        if (!ResetSocket()) {
            XDirector::DebugLog("Reset socket failed");
            return false;
        }
        m_dwRecvCount = 0;
        if (!ConnectBounded(host, port)) {
            XDirector::DebugLog("connect server failed : %s:%d", host, port);
            CloseSocket();
            return false;
        }
        const int nFlags = fcntl(m_nSocket, F_GETFL, 0);
        fcntl(m_nSocket, F_SETFL, nFlags | O_NONBLOCK);
        const int nNoDelay = 1;
        setsockopt(m_nSocket, IPPROTO_TCP, TCP_NODELAY, &nNoDelay, sizeof(nNoDelay));
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

bool XNetWork::ResetSocket() {
    try {
        CloseSocket();
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        return m_nSocket >= 0;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

void XNetWork::CloseSocket() {
    try {
        if (m_nSocket >= 0) close(m_nSocket);
        m_nSocket = -1;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XNetWork::ConnectBounded(const char* host, unsigned short port) {
    try {
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_port = htons(port);
        if (!host || inet_pton(AF_INET, host, &stAddr.sin_addr) != 1) return false;
        // Non-blocking for the wait only, so that a silent peer cannot hold the
        // GL thread past the bound.
        const int nFlags = fcntl(m_nSocket, F_GETFL, 0);
        fcntl(m_nSocket, F_SETFL, nFlags | O_NONBLOCK);
        int nResult = connect(m_nSocket, reinterpret_cast<const sockaddr*>(&stAddr), sizeof(stAddr));
        if (nResult != 0 && errno == EINPROGRESS) {
            pollfd stPoll{m_nSocket, POLLOUT, 0};
            int nError = 0;
            socklen_t nLen = sizeof(nError);
            nResult = (poll(&stPoll, 1, kConnectWaitMs) == 1 &&
                       getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &nError, &nLen) == 0 && nError == 0)
                          ? 0
                          : -1;
        }
        fcntl(m_nSocket, F_SETFL, nFlags);
        return nResult == 0;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

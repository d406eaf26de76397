/*
 * Drives one non-blocking socket from a per-tick call: it polls, receives behind the bytes already
 * held, decodes, then sends what the protocol has queued. The receive buffer keeps an unfinished
 * message at its start between ticks, while the send buffer belongs to the protocol. Decoding can
 * lead back into this object to connect or close, so the socket's generation is compared after
 * each decoded message. A failed receive or send closes the socket, and ConnectToServer opens it
 * again with both buffers empty.
 */
#include "XNet/XNetWork.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XNetHeader.h"
#include "XNet/XProtocol.h"
#include "XRender/XDirector.h"

XNetWork::XNetWork() : XNetWork(nullptr) {}

XNetWork::XNetWork(XProtocol* protocol) : m_szRecvBuf{}, m_dwRecvLen(0), m_pProtocol(protocol) {
    XMemLog::m_dwNew += sizeof(*this);
}

XNetWork::~XNetWork() { XMemLog::m_dwNew -= sizeof(*this); }

void XNetWork::Init() {}

bool XNetWork::ConnectToServer(const char* host, unsigned short port) {
    try {
        if (!host) host = "";
        XDirector::DebugLog("start connect to server : %s:%d", host, int(port));
        if (!m_stSocket.Reset()) {
            XDirector::DebugLog("Reset socket failed");
            return false;
        }
        // Emptied before the attempt, so that half a message of the old connection cannot be
        // joined to the new one's bytes in either direction.
        Protocol()->m_wSendLen = 0;
        m_dwRecvLen = 0;
        if (!m_stSocket.Connect(host, port)) {
            XDirector::DebugLog("connect server failed : %s:%d", host, int(port));
            m_stSocket.Close();
            return false;
        }
        // From here on Recv and Send must not wait, since Run calls them on the GL thread.
        m_stSocket.SetNonBlocking(true);
        m_stSocket.SetNoDelay(true);
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

void XNetWork::Run() {
    try {
        m_dwRunStamp = XCallStamp::Next();
        if (!m_stSocket.IsValid()) return;
        short nEvents = 0;
        if (!Poll(nEvents)) return;
        if (nEvents & (POLLPRI | POLLNVAL)) {
            XDirector::DebugLog("Close socket with m_ExceptFD!");
            m_stSocket.Close();
            return;
        }
        // An error or a hang-up is met by the receive, which reports it.
        if ((nEvents & (POLLIN | POLLERR | POLLHUP)) && !Receive()) return;
        // The queue is looked at after the receive, so replies that handlers queued in this Run
        // can leave in the same tick.
        if (nEvents & POLLOUT) SendQueue();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNetWork::Close() {
    try {
        m_stSocket.Close();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNetWork::Release() { Close(); }

XProtocol* XNetWork::Protocol() const {
    try {
        return m_pProtocol ? m_pProtocol : XSingleton<XProtocol>::InstancePtr();
    } catch (...) {
        X_LOG_CATCH();
        return nullptr;
    }
}

bool XNetWork::Poll(short& events) {
    try {
        // POLLERR, POLLHUP and POLLNVAL are reported without being asked for. The timeout of 0
        // makes poll return at once.
        pollfd stPoll{m_stSocket.GetSOCKET(), POLLIN | POLLPRI | POLLOUT, 0};
        if (poll(&stPoll, 1, 0) < 0) {
            XDirector::DebugLog("poll socket with error %d!", errno);
            return false;
        }
        events = stPoll.revents;
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

bool XNetWork::Receive() {
    try {
        const int nRead = m_stSocket.Recv(m_szRecvBuf + m_dwRecvLen, kRecvSize - m_dwRecvLen, 0);
        if (nRead < 0) {
            CloseWith("recv error", nRead);
            return false;
        }
        if (nRead > 0) {
            m_dwRecvLen += uint32_t(nRead);
            return Decode();
        }
        // Readable with nothing to read is the server's orderly close.
        if (!m_stSocket.IsPeerClosed()) return true;
        CloseWith("server shutdown", 0);
        return false;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

// dwPos walks over the decoded messages while m_dwRecvLen counts down the bytes left, so the tail
// is moved once and not after each message. With 100 bytes that start with messages of 40 and 50,
// dwPos ends at 90 and the last 10 bytes move to the start, where the next receive appends.
bool XNetWork::Decode() {
    try {
        XProtocol* pProtocol = Protocol();
        // Taken before a handler can run. The comparison must come before m_dwRecvLen is reduced:
        // a handler that reconnected has set it to 0, and the subtraction would wrap.
        const uint32_t dwGeneration = m_stSocket.GetGeneration();
        uint32_t dwPos = 0;
        while (m_dwRecvLen > 0) {
            const uint16_t wLen = uint16_t(std::min<uint32_t>(m_dwRecvLen, kMaxRead));
            const int nUsed = pProtocol->ReadFromBuf(m_szRecvBuf + dwPos, wLen);
            // A handler connected or closed: the buffer is no longer this one's.
            if (m_stSocket.GetGeneration() != dwGeneration) return false;
            if (nUsed < 0 || nUsed > int(wLen)) {
                CloseWith("recv error", nUsed);
                return false;
            }
            if (nUsed == 0) {
                std::memmove(m_szRecvBuf, m_szRecvBuf + dwPos, m_dwRecvLen);
                return HeldCanFit();
            }
            dwPos += uint32_t(nUsed);
            m_dwRecvLen -= uint32_t(nUsed);
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

bool XNetWork::HeldCanFit() {
    try {
        if (m_dwRecvLen < XNetHeader::kSize) return true;
        // A body of 65527 bytes makes 65535 and can still be completed; one of 65528 makes 65536,
        // and the wait would never end.
        const int nWhole = XNetHeader::kSize + XNetHeader::BodyLenOf(m_szRecvBuf);
        if (nWhole <= kMaxRead) return true;
        CloseWith("too long msg", nWhole);
        return false;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

void XNetWork::SendQueue() {
    try {
        XProtocol* pProtocol = Protocol();
        const uint16_t wQueued = pProtocol->m_wSendLen;
        if (wQueued == 0) return;
        const int nSent = m_stSocket.Send(pProtocol->m_szSendBuf, wQueued, 0);
        if (nSent < 0) {
            CloseWith("send error", nSent);
            return;
        }
        // With 300 bytes queued and 120 sent, 180 move to the front. A result of 0 leaves the
        // queue as it is.
        if (nSent >= wQueued) {
            pProtocol->m_wSendLen = 0;
        } else if (nSent > 0) {
            // The rest stays queued, in order, for a later tick.
            std::memmove(pProtocol->m_szSendBuf, pProtocol->m_szSendBuf + nSent, size_t(wQueued - nSent));
            pProtocol->m_wSendLen = uint16_t(wQueued - nSent);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XNetWork::CloseWith(const char* what, int value) {
    try {
        XDirector::DebugLog("close socket with %s %d!", what, value);
        m_stSocket.Close();
    } catch (...) {
        X_LOG_CATCH();
    }
}

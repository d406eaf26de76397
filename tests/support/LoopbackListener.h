#pragma once
// A listening socket on 127.0.0.1 at an ephemeral port, for connection tests
// and fuzz targets (it needs no test framework).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xtest {

class LoopbackListener {
public:
    LoopbackListener() : m_nFd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLen = sizeof(stAddr);
        m_bListening = bind(m_nFd, reinterpret_cast<sockaddr*>(&stAddr), sizeof(stAddr)) == 0 && listen(m_nFd, 4) == 0;
        getsockname(m_nFd, reinterpret_cast<sockaddr*>(&stAddr), &nLen);
        m_nPort = ntohs(stAddr.sin_port);
    }
    ~LoopbackListener() { Close(); }

    void Close() {
        if (m_nFd >= 0) close(m_nFd);
        m_nFd = -1;
    }
    bool IsListening() const { return m_bListening; }
    // The waiting connection, accepted; -1 when none waits within `waitMs`.
    int Accept(int waitMs = 0) {
        pollfd stPoll{m_nFd, POLLIN, 0};
        if (poll(&stPoll, 1, waitMs) != 1) return -1;
        return accept(m_nFd, nullptr, nullptr);
    }
    // True when a connection was waiting (it is accepted and closed).
    bool AcceptOne() {
        const int nPeer = Accept();
        if (nPeer >= 0) close(nPeer);
        return nPeer >= 0;
    }
    int Port() const { return m_nPort; }

private:
    int m_nFd;
    int m_nPort = 0;
    bool m_bListening = false;
};

}  // namespace xtest

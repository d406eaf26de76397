#pragma once
// A listening socket on 127.0.0.1 at an ephemeral port, for connection tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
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
        EXPECT_EQ(bind(m_nFd, reinterpret_cast<sockaddr*>(&stAddr), sizeof(stAddr)), 0);
        EXPECT_EQ(listen(m_nFd, 4), 0);
        getsockname(m_nFd, reinterpret_cast<sockaddr*>(&stAddr), &nLen);
        m_nPort = ntohs(stAddr.sin_port);
    }
    ~LoopbackListener() { Close(); }

    void Close() {
        if (m_nFd >= 0) close(m_nFd);
        m_nFd = -1;
    }
    // The waiting connection, accepted; -1 when none waits.
    int Accept() {
        pollfd stPoll{m_nFd, POLLIN, 0};
        if (poll(&stPoll, 1, 0) != 1) return -1;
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
};

}  // namespace xtest

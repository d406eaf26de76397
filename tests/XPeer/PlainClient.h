#pragma once
// A bare TCP client for the peer's tests: what a client sends and sees on
// the wire, without the game client in between.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace xtest {

class PlainClient {
public:
    // `nSendBuf` > 0 shrinks the system's send buffer, so that sends back up soon.
    explicit PlainClient(uint16_t wPort, int nSendBuf = 0) : m_nFd(socket(AF_INET, SOCK_STREAM, 0)) {
        if (nSendBuf > 0) setsockopt(m_nFd, SOL_SOCKET, SO_SNDBUF, &nSendBuf, sizeof(nSendBuf));
        const sockaddr_in stAddr = Loopback(wPort);
        EXPECT_EQ(connect(m_nFd, reinterpret_cast<const sockaddr*>(&stAddr), sizeof(stAddr)), 0);
    }
    ~PlainClient() { Close(); }

    // Whether a server takes a connection on `wPort` now (it is closed at once).
    static bool CanConnect(uint16_t wPort) {
        const int nFd = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in stAddr = Loopback(wPort);
        const bool bConnected = connect(nFd, reinterpret_cast<const sockaddr*>(&stAddr), sizeof(stAddr)) == 0;
        close(nFd);
        return bConnected;
    }

    void Close() {
        if (m_nFd >= 0) close(m_nFd);
        m_nFd = -1;
    }
    void Send(const std::string& szBytes) {
        EXPECT_EQ(send(m_nFd, szBytes.data(), szBytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(szBytes.size()));
    }
    // One send that never waits: the bytes the system took, 0 when it took none.
    size_t TrySend(const std::string& szBytes) {
        const ssize_t nSent = send(m_nFd, szBytes.data(), szBytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return nSent > 0 ? static_cast<size_t>(nSent) : 0;
    }
    // Everything already received, without waiting.
    std::string ReadHeld() {
        std::string szGot;
        char szBuf[65536];
        ssize_t nRead;
        while ((nRead = recv(m_nFd, szBuf, sizeof(szBuf), MSG_DONTWAIT)) > 0) szGot.append(szBuf, nRead);
        m_nLastErr = nRead < 0 ? errno : 0;
        return szGot;
    }
    // What arrives next, waiting for it; "" at the end of the stream (or when nothing came at all).
    std::string ReadSome() {
        char szBuf[65536];
        pollfd stPoll{m_nFd, POLLIN, 0};
        if (poll(&stPoll, 1, 10000) != 1) {  // only a broken test waits that long
            ADD_FAILURE() << "nothing arrived";
            return std::string();
        }
        const ssize_t nRead = recv(m_nFd, szBuf, sizeof(szBuf), 0);
        m_nLastErr = nRead < 0 ? errno : 0;
        return nRead > 0 ? std::string(szBuf, static_cast<size_t>(nRead)) : std::string();
    }
    // Everything up to the end of the stream; LastError() then tells a reset (ECONNRESET) from a close (0).
    std::string ReadToEnd() {
        std::string szGot;
        char szBuf[65536];
        for (int i = 0; i < 2000; ++i) {  // only a broken test waits that long
            pollfd stPoll{m_nFd, POLLIN, 0};
            if (poll(&stPoll, 1, 5) != 1) continue;
            const ssize_t nRead = recv(m_nFd, szBuf, sizeof(szBuf), 0);
            if (nRead <= 0) {
                m_nLastErr = nRead < 0 ? errno : 0;
                return szGot;
            }
            szGot.append(szBuf, nRead);
        }
        ADD_FAILURE() << "the stream did not end";
        return szGot;
    }
    int LastError() const { return m_nLastErr; }

private:
    static sockaddr_in Loopback(uint16_t wPort) {
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_port = htons(wPort);
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return stAddr;
    }

    int m_nFd;
    int m_nLastErr = 0;
};

}  // namespace xtest

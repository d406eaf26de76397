#pragma once
// A plain HTTP client for the server's tests: one connection, the request's
// bytes as given, the answer read with a recv loop and split by hand. A long
// receive timeout only keeps a broken test from hanging.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace xtest {

class RawHttpClient {
public:
    explicit RawHttpClient(uint16_t wPort) : m_nFd(socket(AF_INET, SOCK_STREAM, 0)) {
        timeval stWait{30, 0};
        setsockopt(m_nFd, SOL_SOCKET, SO_RCVTIMEO, &stWait, sizeof(stWait));
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_port = htons(wPort);
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(m_nFd, reinterpret_cast<sockaddr*>(&stAddr), sizeof(stAddr)), 0);
    }
    ~RawHttpClient() { close(m_nFd); }
    RawHttpClient(const RawHttpClient&) = delete;
    RawHttpClient& operator=(const RawHttpClient&) = delete;

    void Send(const std::string& szBytes) {
        EXPECT_EQ(send(m_nFd, szBytes.data(), szBytes.size(), MSG_NOSIGNAL), ssize_t(szBytes.size()));
    }
    // Reads until `nCount` bytes are held in all (or the stream ends); returns all held.
    const std::string& ReadAtLeast(size_t nCount) {
        char szBuf[65536];
        while (m_szGot.size() < nCount) {
            const ssize_t nRead = recv(m_nFd, szBuf, sizeof(szBuf), 0);
            if (nRead <= 0) {
                m_bEnded = nRead == 0;
                break;
            }
            m_szGot.append(szBuf, size_t(nRead));
        }
        return m_szGot;
    }
    // Reads until the header has come whole; its size (0 when the stream ended first).
    size_t ReadHead() {
        while (m_szGot.find("\r\n\r\n") == std::string::npos && !m_bEnded) {
            const size_t nBefore = m_szGot.size();
            if (ReadAtLeast(nBefore + 1).size() == nBefore) break;
        }
        const size_t nEnd = m_szGot.find("\r\n\r\n");
        return nEnd == std::string::npos ? 0 : nEnd + 4;
    }
    // Everything up to the end of the stream.
    const std::string& ReadToEnd() { return ReadAtLeast(SIZE_MAX); }
    // True when the server closed the stream (not a timeout or an error).
    bool Ended() const { return m_bEnded; }

private:
    int m_nFd;
    std::string m_szGot;
    bool m_bEnded = false;
};

// An answer split at its empty line.
struct RawAnswer {
    explicit RawAnswer(const std::string& szRaw) {
        const size_t nEnd = szRaw.find("\r\n\r\n");
        m_szHead = nEnd == std::string::npos ? szRaw : szRaw.substr(0, nEnd + 4);
        m_szBody = nEnd == std::string::npos ? "" : szRaw.substr(nEnd + 4);
        m_nStatus = m_szHead.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(m_szHead.c_str() + 9) : 0;
    }
    // True when `szLine` is one whole line of the header.
    bool Has(const std::string& szLine) const { return m_szHead.find("\r\n" + szLine + "\r\n") != std::string::npos; }
    // True when a field of that name (as written) is there.
    bool HasField(const std::string& szName) const { return m_szHead.find("\r\n" + szName + ":") != std::string::npos; }

    int m_nStatus = 0;
    std::string m_szHead;
    std::string m_szBody;
};

// "GET <target> HTTP/1.1" with a Host field and the extra lines, each ended by CR LF.
inline std::string GetRequest(const std::string& szTarget, const std::string& szExtra = "") {
    return "GET " + szTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + szExtra + "\r\n";
}

// The whole answer to one request on a connection of its own.
inline std::string Fetch(uint16_t wPort, const std::string& szRequest) {
    RawHttpClient oClient(wPort);
    oClient.Send(szRequest);
    std::string szGot = oClient.ReadToEnd();
    EXPECT_TRUE(oClient.Ended()) << "the answer did not end";
    return szGot;
}

}  // namespace xtest

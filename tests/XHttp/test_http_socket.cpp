// The downloader's socket on its own: names through the platform's resolver,
// a send larger than the socket's buffers delivered whole, a bounded receive.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "HttpStage.h"
#include "XHttp/XSocket.h"
#include "platform/NameResolver.h"
#include "support/LogCapture.h"
#include "support/LoopbackListener.h"

namespace {

// "files.test" is this machine; nothing else resolves.
class TestResolver final : public plat::NameResolver {
public:
    bool resolveIPv4(const char* name, std::string& dotted) override {
        if (std::string(name) != "files.test") return false;
        dotted = "127.0.0.1";
        return true;
    }
};

TEST(HttpSocket, NamesGoThroughThePlatformsResolver) {
    TestResolver stResolver;
    // Declared after the resolver, so it is destroyed first and never outlives what it refers to.
    plat::ScopedNameResolver stScope(stResolver);
    xtest::LoopbackListener stListener;
    const uint16_t wPort = uint16_t(stListener.Port());
    struct Case {
        const char* szHost;
        int nOk;
    };
    for (const Case& c : {Case{"files.test", 1}, Case{"127.0.0.1", 1}, Case{"elsewhere.test", 0}}) {
        xtest::LogCapture stLog;
        XHttp::XSocket stSocket;
        ASSERT_EQ(stSocket.Reset(), 1);
        EXPECT_EQ(stSocket.Connect(c.szHost, wPort), c.nOk) << c.szHost;
        // The listener's side is checked too: a refused name must not lead to a connection.
        EXPECT_EQ(stListener.AcceptOne(), c.nOk == 1) << c.szHost;
        EXPECT_EQ(stLog.contains(std::string("[XHttpSocket]connect ") + c.szHost + " : " + std::to_string(wPort) +
                                 " failed!"),
                  !c.nOk)
            << c.szHost;
    }
}

TEST(HttpSocket, ASendLargerThanTheBuffersArrivesWholeAndAReceiveIsBounded) {
    xtest::LoopbackListener stListener;
    XHttp::XSocket stSocket;
    ASSERT_EQ(stSocket.Reset(), 1);
    ASSERT_EQ(stSocket.Connect("127.0.0.1", uint16_t(stListener.Port())), 1);
    const int hPeer = stListener.Accept(20000);
    ASSERT_GE(hPeer, 0);
    const std::string szData = xtest::Pattern(8u << 20);
    std::string szGot;
    // The peer has to drain while Send runs; 8 MiB fill the buffers of both ends, and Send could
    // not finish with nobody reading.
    std::thread stReader([&] {
        char aBuf[65536];
        for (ssize_t n; (n = recv(hPeer, aBuf, sizeof aBuf, 0)) > 0;) szGot.append(aBuf, size_t(n));
    });
    EXPECT_EQ(stSocket.Send(szData.data(), uint32_t(szData.size())), int(szData.size()));
    // Ends the reader's loop with a recv of 0, without which join() would wait forever. Only the
    // write side closes, so Recv can still be tried below.
    shutdown(stSocket.m_hSocket, SHUT_WR);
    stReader.join();
    EXPECT_TRUE(szGot == szData) << szGot.size() << " bytes of " << szData.size();

    xtest::TimeoutScope stTimeout(50);
    xtest::LogCapture stLog;
    char aBuf[16];
    // The peer is open but silent, so only the timeout can end this. Closing hPeer earlier would
    // give an end of stream instead.
    EXPECT_EQ(stSocket.Recv(aBuf, sizeof aBuf), -1);
    EXPECT_TRUE(stLog.contains("[XHttpSocket]Recv 16 with error " + std::to_string(ETIMEDOUT) + "!"));
    close(hPeer);
    stSocket.Close();
    EXPECT_EQ(stSocket.m_hSocket, -1);
}

}  // namespace

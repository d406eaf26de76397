// XNetWork::ConnectToServer and XSocket on their own: dotted addresses only,
// one socket at a time, the lines of each outcome and the closes reported.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "XBase/XMemLog.h"
#include "XNet/XNetWork.h"
#include "XNet/XSocket.h"
#include "support/LogCapture.h"
#include "support/LoopbackListener.h"

namespace {

using Lines = std::vector<std::string>;

// The connect's bound for one test.
class ConnectWaitScope {
public:
    explicit ConnectWaitScope(uint32_t ms) : m_dwSaved(XSocket::m_dwConnectWaitMs) { XSocket::m_dwConnectWaitMs = ms; }
    ~ConnectWaitScope() { XSocket::m_dwConnectWaitMs = m_dwSaved; }

private:
    const uint32_t m_dwSaved;
};

TEST(NetworkConnect, OutcomesTheirLinesAndTheClosesReported) {
    xtest::LoopbackListener oListener;
    const std::string szPort = ":" + std::to_string(oListener.Port());
    const std::string szNoAddress = " with error " + std::to_string(EADDRNOTAVAIL) + "!";
    struct Case {
        std::string szHost;
        bool bConnects;
        Lines aAfterStart;  // the lines after "start connect to server : <host>:<port>"
    };
    const Case aCases[] = {
        {"127.0.0.1", true, {"XSOCKET Reset"}},
        {"localhost", false,  // no name lookup here
         {"XSOCKET Reset", "Connect localhost" + szPort + szNoAddress, "connect server failed : localhost" + szPort}},
        {"", false, {"XSOCKET Reset", "Connect " + szPort + szNoAddress, "connect server failed : " + szPort}},
        {"127.0.0.1.5", false,
         {"XSOCKET Reset", "Connect 127.0.0.1.5" + szPort + szNoAddress,
          "connect server failed : 127.0.0.1.5" + szPort}},
    };
    for (const Case& c : aCases) {
        XNetWork oNet;
        const uint32_t dwCloses = XGameStateManger::m_dwNetCloses;
        xtest::LogCapture log;
        EXPECT_EQ(oNet.ConnectToServer(c.szHost.c_str(), uint16_t(oListener.Port())), c.bConnects) << c.szHost;
        EXPECT_EQ(oNet.IsOpen(), c.bConnects) << c.szHost;
        EXPECT_EQ(oListener.AcceptOne(), c.bConnects) << c.szHost;
        Lines aExpected{"start connect to server : " + c.szHost + szPort};
        aExpected.insert(aExpected.end(), c.aAfterStart.begin(), c.aAfterStart.end());
        EXPECT_EQ(log.lines(), aExpected) << c.szHost;
        EXPECT_EQ(XGameStateManger::m_dwNetCloses - dwCloses, c.bConnects ? 0u : 1u) << c.szHost;
        EXPECT_EQ(oNet.GetRecvCount(), 0u);
        if (c.bConnects) continue;
        oNet.Run();  // a failed connect leaves nothing to poll
        EXPECT_EQ(XGameStateManger::m_dwNetCloses - dwCloses, 1u) << c.szHost;
    }
}

TEST(NetworkConnect, ANewConnectionClosesTheOldOneAndReportsIt) {
    xtest::LoopbackListener oListener;
    XNetWork oNet;
    const uint16_t wPort = uint16_t(oListener.Port());
    ASSERT_TRUE(oNet.ConnectToServer("127.0.0.1", wPort));
    const int nFirst = oListener.Accept();
    ASSERT_GE(nFirst, 0);
    const uint32_t dwCloses = XGameStateManger::m_dwNetCloses;
    ASSERT_TRUE(oNet.ConnectToServer("127.0.0.1", wPort));
    EXPECT_EQ(XGameStateManger::m_dwNetCloses - dwCloses, 1u);
    char cByte = 0;
    EXPECT_EQ(read(nFirst, &cByte, 1), 0);  // the first peer sees its end
    close(nFirst);
    EXPECT_TRUE(oListener.AcceptOne());
}

// A listener whose backlog is full drops the next connect's handshake: the
// connect ends at its bound with the failure of a refusal.
TEST(NetworkConnect, ASilentServerEndsTheConnectAtItsBound) {
    xtest::LoopbackListener oListener;
    const uint16_t wPort = uint16_t(oListener.Port());
    std::vector<std::unique_ptr<XSocket>> aFillers;  // the backlog of 4 takes 5
    for (int i = 0; i < 5; ++i) {
        aFillers.push_back(std::make_unique<XSocket>());
        ASSERT_TRUE(aFillers.back()->Reset());
        ASSERT_TRUE(aFillers.back()->Connect("127.0.0.1", wPort)) << i;
    }

    const ConnectWaitScope oWait(0);
    XNetWork oNet;
    xtest::LogCapture log;
    EXPECT_FALSE(oNet.ConnectToServer("127.0.0.1", wPort));
    EXPECT_TRUE(log.contains("Connect 127.0.0.1:" + std::to_string(wPort) + " with error " +
                             std::to_string(ETIMEDOUT) + "!"));
    EXPECT_FALSE(oNet.IsOpen());
}

// An XSocket connected to `listener`; the accepted peer, -1 when it failed.
int ConnectSocket(XSocket& socket, xtest::LoopbackListener& listener) {
    if (!socket.Reset() || !socket.Connect("127.0.0.1", uint16_t(listener.Port()))) return -1;
    return listener.Accept();
}

// A send to a peer that reset the connection fails with its line; the process
// gets no SIGPIPE for it.
TEST(NetworkConnect, ASendToAResetPeerFailsWithoutASignal) {
    xtest::LoopbackListener oListener;
    XSocket oSocket;
    const int nPeer = ConnectSocket(oSocket, oListener);
    ASSERT_GE(nPeer, 0);
    const linger stReset{1, 0};
    ASSERT_EQ(setsockopt(nPeer, SOL_SOCKET, SO_LINGER, &stReset, sizeof(stReset)), 0);
    close(nPeer);
    pollfd stPoll{oSocket.GetSOCKET(), POLLIN, 0};
    ASSERT_EQ(poll(&stPoll, 1, -1), 1);

    xtest::LogCapture log;
    EXPECT_EQ(oSocket.Send("abc", 3, 0), -1);  // the reset itself
    EXPECT_EQ(oSocket.Send("abc", 3, 0), -1);  // a broken pipe from now on
    EXPECT_TRUE(log.contains("send 3 with error " + std::to_string(EPIPE) + "!"));
}

// Sending to a peer that reads nothing fills the socket and then takes
// nothing more, without waiting for the peer.
TEST(NetworkConnect, ASendNeverWaitsForTheServer) {
    xtest::LoopbackListener oListener;
    XSocket oSocket;
    const int nPeer = ConnectSocket(oSocket, oListener);
    ASSERT_GE(nPeer, 0);
    const std::string szChunk(65000, 'x');
    int nSent = 1;
    for (int nCall = 0; nCall < 100000 && nSent > 0; ++nCall) nSent = oSocket.Send(szChunk.data(), 65000, 0);
    EXPECT_EQ(nSent, 0);
    close(nPeer);
}

// A descriptor on which getsockopt fails (here a pipe put in the socket's
// place) is still closed, and the close reported.
TEST(NetworkConnect, CloseEndsTheDescriptorEvenWhenGetsockoptFails) {
    xtest::LoopbackListener oListener;
    XSocket oSocket;
    const int nPeer = ConnectSocket(oSocket, oListener);
    ASSERT_GE(nPeer, 0);
    int aPipe[2];
    ASSERT_EQ(pipe(aPipe), 0);
    const int hSocket = oSocket.GetSOCKET();
    ASSERT_EQ(dup2(aPipe[0], hSocket), hSocket);
    EXPECT_TRUE(oSocket.IsSocketError());
    const uint32_t dwCloses = XGameStateManger::m_dwNetCloses;
    oSocket.Close();
    EXPECT_EQ(XGameStateManger::m_dwNetCloses - dwCloses, 1u);
    EXPECT_EQ(fcntl(hSocket, F_GETFD), -1);  // not left open
    EXPECT_FALSE(oSocket.IsValid());
    close(aPipe[0]);
    close(aPipe[1]);
    close(nPeer);
}

TEST(NetworkConnect, TheKeptPeerAndAReconnect) {
    xtest::LoopbackListener oListener;
    const uint16_t wPort = uint16_t(oListener.Port());
    XSocket oSocket("127.0.0.1", wPort);
    EXPECT_FALSE(oSocket.IsValid());
    EXPECT_EQ(oSocket.GetPort(), wPort);
    ASSERT_TRUE(oSocket.Reconnect());
    EXPECT_TRUE(oListener.AcceptOne());
    EXPECT_EQ(oSocket.GetHostIP(), htonl(INADDR_LOOPBACK));
    EXPECT_FALSE(oSocket.IsSocketError());
    EXPECT_TRUE(oSocket.SetNonBlocking(true));
    EXPECT_TRUE(oSocket.SetNoDelay(true));
    ASSERT_TRUE(oSocket.Reconnect());  // the same peer again, the first closed
    EXPECT_TRUE(oListener.AcceptOne());
    oSocket.Close();
    EXPECT_EQ(oSocket.GetPort(), 0u);
    EXPECT_EQ(oSocket.GetHostIP(), 0u);
    xtest::LogCapture log;
    EXPECT_FALSE(oSocket.SetNoDelay(true));
    EXPECT_TRUE(log.contains("SetNoDelay 1 with error " + std::to_string(EBADF) + "!"));
    EXPECT_FALSE(oSocket.SetNonBlocking(true));
}

TEST(NetworkConnect, TheObjectsAreCountedWhileTheyLive) {
    const uint32_t dwBefore = XMemLog::m_dwNew;
    {
        auto pNet = std::make_unique<XNetWork>();
        EXPECT_GT(uint32_t(XMemLog::m_dwNew), dwBefore);
        const uint32_t dwWithNet = XMemLog::m_dwNew;
        {
            XSocket oSocket;
            EXPECT_GT(uint32_t(XMemLog::m_dwNew), dwWithNet);
        }
        EXPECT_EQ(uint32_t(XMemLog::m_dwNew), dwWithNet);
    }
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), dwBefore);
}

}  // namespace

// XNetWork::Run against a raw loopback peer: what each read decodes, what is
// kept for the next one, and how each fault of the server ends the connection.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "NetStage.h"
#include "support/LogCapture.h"

namespace {

using xtest::Frame;
using IDs = std::vector<uint16_t>;

class NetworkRun : public xtest::NetStage {};

TEST_F(NetworkRun, TwoMessagesAndHalfAThirdInOneRead) {
    const std::string szThird = Frame(3, 20);
    Deliver(Frame(1, 10) + Frame(2, 0) + szThird.substr(0, 5));
    m_oNet.Run();
    EXPECT_EQ(m_oProto.m_aIDs, (IDs{1, 2}));
    ASSERT_EQ(m_oNet.GetRecvCount(), 5u);
    EXPECT_EQ(std::string(m_oNet.GetRecvBuf(), 5), szThird.substr(0, 5));  // kept at the start

    Deliver(szThird.substr(5));
    m_oNet.Run();
    EXPECT_EQ(m_oProto.m_aIDs, (IDs{1, 2, 3}));
    EXPECT_EQ(m_oNet.GetRecvCount(), 0u);
    EXPECT_TRUE(m_oNet.IsOpen());
    EXPECT_EQ(Closes(), 0u);
}

TEST_F(NetworkRun, AFullBufferOfMessagesIsDecodedInOneRun) {
    ASSERT_TRUE(m_oNet.GetSocket().SetReceiveBufferSize(4 * XNetWork::kRecvSize));
    std::string szBurst;
    IDs aExpected;
    for (uint16_t id = 1; szBurst.size() < XNetWork::kRecvSize; ++id) {
        szBurst += Frame(id, uint16_t(XNetWork::kRecvSize / 16 - XNetHeader::kSize));
        aExpected.push_back(id);
    }
    ASSERT_EQ(szBurst.size(), XNetWork::kRecvSize);
    Deliver(szBurst);
    m_oNet.Run();
    EXPECT_EQ(m_oProto.m_aIDs, aExpected);
    EXPECT_EQ(m_oNet.GetRecvCount(), 0u);
    EXPECT_TRUE(m_oNet.IsOpen());
}

TEST_F(NetworkRun, AnUnknownIdIsSkippedAndTheNextMessageRead) {
    xtest::LogCapture log;
    Deliver(Frame(5000, 3) + Frame(3, 2));
    m_oNet.Run();
    EXPECT_EQ(m_oProto.m_aIDs, (IDs{5000, 3}));
    EXPECT_TRUE(log.contains("Protocol 5000 must be less than 4096!"));
    EXPECT_TRUE(m_oNet.IsOpen());
}

// Each fault closes once, with its line, and the closed connection reads nothing more.
TEST_F(NetworkRun, ServerFaultsCloseOnceWithTheirLine) {
    std::string szBadCheck = Frame(2, 4);
    szBadCheck[0] = char(szBadCheck[0] ^ 1);
    std::string szTooLong = Frame(2, 0);
    XNetHeader::Write(&szTooLong[0], 65528, 2);  // 8 + 65,528 is one byte over what fits
    struct Case {
        const char* szName;
        std::string szBytes;
        bool bPeerCloses;
        bool bUrgent;  // the byte goes out of band
        const char* szLine;
    };
    const Case aCases[] = {
        {"bad check word", Frame(1, 4) + szBadCheck, false, false, "close socket with recv error -1!"},
        {"never fits", Frame(1, 4) + szTooLong, false, false, "close socket with too long msg 65536!"},
        {"half a frame then close", Frame(1, 4) + Frame(2, 9).substr(0, 5), true, false,
         "close socket with server shutdown 0!"},
        {"urgent byte", "!", false, true, "Close socket with m_ExceptFD!"},
    };
    for (const Case& c : aCases) {
        xtest::LoopbackListener oListener;
        const int nPeer = ConnectTo(oListener);
        ASSERT_GE(nPeer, 0) << c.szName;
        const uint32_t dwCloses = Closes();
        m_oProto.m_aIDs.clear();
        xtest::LogCapture log;
        if (c.bUrgent) {
            ASSERT_EQ(send(nPeer, c.szBytes.data(), c.szBytes.size(), MSG_OOB), 1);
            WaitUrgent();
        } else {
            xtest::WriteAll(nPeer, c.szBytes);
            WaitHeld(int(c.szBytes.size()));
        }
        if (c.bPeerCloses) {
            close(nPeer);
            WaitPeerEnd();
        }
        for (int nTick = 0; nTick < 4 && m_oNet.IsOpen(); ++nTick) m_oNet.Run();
        EXPECT_FALSE(m_oNet.IsOpen()) << c.szName;
        EXPECT_TRUE(log.contains(c.szLine)) << c.szName;
        EXPECT_EQ(Closes() - dwCloses, 1u) << c.szName;
        EXPECT_EQ(m_oProto.m_aIDs, c.bUrgent ? IDs{} : IDs{1}) << c.szName;
        m_oNet.Run();  // closed: nothing
        EXPECT_EQ(Closes() - dwCloses, 1u) << c.szName;
        if (!c.bPeerCloses) close(nPeer);
    }
}

TEST_F(NetworkRun, AClosedConnectionRunsNothingWhateverIsQueued) {
    m_oNet.Close();
    EXPECT_EQ(Closes(), 1u);
    m_oProto.m_wSendLen = 5;
    m_oNet.Run();
    m_oNet.Close();
    EXPECT_EQ(m_oProto.m_wSendLen, 5u);
    EXPECT_EQ(Closes(), 1u);  // closing a closed socket reports nothing
}

// A descriptor beyond what a select set holds is polled like any other.
TEST_F(NetworkRun, ADescriptorPastTheSelectSetIsPolled) {
    rlimit stLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &stLimit), 0);
    const rlim_t nWant = FD_SETSIZE + 64;
    if (stLimit.rlim_max < nWant) GTEST_SKIP() << "the descriptor limit is below " << nWant;
    const rlimit stSaved = stLimit;
    stLimit.rlim_cur = std::max(stLimit.rlim_cur, nWant);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &stLimit), 0);
    m_oNet.Close();  // its descriptors too are taken below
    close(m_nPeer);
    std::vector<int> aTaken;
    for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) {
        aTaken.push_back(fd);
        if (fd >= FD_SETSIZE) break;
    }
    xtest::LoopbackListener oListener;
    m_nPeer = ConnectTo(oListener);
    EXPECT_GE(ClientFd(), FD_SETSIZE);
    Deliver(Frame(4, 3));
    m_oNet.Run();
    EXPECT_EQ(m_oProto.m_aIDs, IDs{4});
    for (const int fd : aTaken) close(fd);
    setrlimit(RLIMIT_NOFILE, &stSaved);
}

// The bytes of the test's stream, by their offset in it.
std::string Stream(size_t from, size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = char((from + i) % 251);
    return bytes;
}

// The peer reads nothing until the socket's buffers are full; no tick waits,
// and what a partial send leaves is the stream's next bytes, in order.
TEST_F(NetworkRun, AStalledPeerHoldsNoTickAndThenGetsEveryByteInOrder) {
    ASSERT_TRUE(m_oNet.GetSocket().SetSendBufferSize(4096));
    const uint16_t wTopUp = 65000;
    size_t nQueued = 0;  // stream bytes put in the queue so far
    auto TopUp = [&] {
        const uint16_t wAdd = uint16_t(wTopUp - m_oProto.m_wSendLen);
        std::memcpy(m_oProto.m_szSendBuf + m_oProto.m_wSendLen, Stream(nQueued, wAdd).data(), wAdd);
        m_oProto.m_wSendLen = wTopUp;
        nQueued += wAdd;
    };
    bool bStalled = false;
    for (int nTick = 0; nTick < 100000 && !bStalled; ++nTick) {
        TopUp();
        m_oNet.Run();
        bStalled = m_oProto.m_wSendLen == wTopUp;
    }
    ASSERT_TRUE(bStalled);
    for (int nTick = 0; nTick < 50; ++nTick) m_oNet.Run();
    const uint16_t wLeft = m_oProto.m_wSendLen;
    ASSERT_GT(wLeft, 0u);
    EXPECT_EQ(std::string(m_oProto.m_szSendBuf, wLeft), Stream(nQueued - wLeft, wLeft));
    EXPECT_TRUE(m_oNet.IsOpen());

    std::string szGot;
    std::vector<char> aChunk(1 << 16);
    for (long nTick = 0; nTick < 10000000 && szGot.size() < nQueued; ++nTick) {
        m_oNet.Run();
        const ssize_t n = recv(m_nPeer, aChunk.data(), aChunk.size(), MSG_DONTWAIT);
        if (n > 0) szGot.append(aChunk.data(), size_t(n));
    }
    EXPECT_TRUE(szGot == Stream(0, nQueued)) << szGot.size() << " of " << nQueued;
    EXPECT_EQ(m_oProto.m_wSendLen, 0u);
}

TEST_F(NetworkRun, AReconnectWhileOpenClosesOnceAndDecodesNoStaleByte) {
    Deliver(Frame(1, 4) + Frame(2, 10).substr(0, 6));
    m_oNet.Run();
    ASSERT_EQ(m_oNet.GetRecvCount(), 6u);
    m_oProto.m_wSendLen = 3;

    xtest::LoopbackListener oSecond;
    int nSecond = ConnectTo(oSecond);
    ASSERT_GE(nSecond, 0);
    EXPECT_EQ(Closes(), 1u);
    EXPECT_EQ(m_oNet.GetRecvCount(), 0u);
    EXPECT_EQ(m_oProto.m_wSendLen, 0u);
    char cByte = 0;
    EXPECT_EQ(read(m_nPeer, &cByte, 1), 0);  // the first server sees its end

    std::swap(m_nPeer, nSecond);
    Deliver(Frame(3, 4));
    m_oNet.Run();
    EXPECT_EQ(m_oProto.m_aIDs, (IDs{1, 3}));
    EXPECT_EQ(m_oNet.GetRecvCount(), 0u);
    close(nSecond);
}

// A login reply that sends the client on to the game server, or one that
// drops it: the rest of that read belongs to the old connection.
TEST_F(NetworkRun, AHandlerThatConnectsOrClosesEndsTheRun) {
    for (const bool bConnects : {true, false}) {
        xtest::LoopbackListener oFirst, oNext;
        int nFirst = ConnectTo(oFirst);
        ASSERT_GE(nFirst, 0);
        std::swap(m_nPeer, nFirst);
        m_oProto.m_aIDs.clear();
        const uint32_t dwCloses = Closes();
        m_oProto.m_fnHandler = [&](uint16_t id) {
            if (id != 7) return;
            if (!bConnects) return m_oNet.Close();
            ASSERT_TRUE(m_oNet.ConnectToServer("127.0.0.1", uint16_t(oNext.Port())));
            std::memcpy(m_oProto.m_szSendBuf, "login", 5);
            m_oProto.m_wSendLen = 5;
        };
        Deliver(Frame(7, 0) + Frame(8, 2) + Frame(9, 0));
        m_oNet.Run();
        m_oProto.m_fnHandler = nullptr;
        EXPECT_EQ(m_oProto.m_aIDs, IDs{7}) << bConnects;
        EXPECT_EQ(Closes() - dwCloses, 1u) << bConnects;
        EXPECT_EQ(m_oNet.IsOpen(), bConnects);
        if (bConnects) {
            close(m_nPeer);
            m_nPeer = oNext.Accept();
            ASSERT_GE(m_nPeer, 0);
            m_oNet.Run();  // the queued login leaves for the new server
            char aGot[5] = {};
            ASSERT_EQ(recv(m_nPeer, aGot, 5, MSG_WAITALL), 5);
            EXPECT_EQ(std::string(aGot, 5), "login");
            Deliver(Frame(10, 0));
            m_oNet.Run();
            EXPECT_EQ(m_oProto.m_aIDs, (IDs{7, 10}));
        }
        close(nFirst);
    }
}

}  // namespace

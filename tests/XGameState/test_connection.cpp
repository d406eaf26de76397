#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include "Game/XGameStateManger.h"
#include "ManagerStage.h"
#include "XNet/XNetWork.h"
#include "support/LoopbackListener.h"

namespace {

using xtest::Strings;
using M = XGameStateManger;

// The game connection on loopback: the peer closes, the network's poll sees
// it and reports the close to the state machine.
class ManagerConnection : public xtest::ManagerStage {
protected:
    void TearDown() override {
        Net()->Close();
        if (m_nPeer >= 0) close(m_nPeer);
        ManagerStage::TearDown();
    }
    static XNetWork* Net() { return XNetWork::Instance(); }
    void Connect() {
        if (m_nPeer >= 0) close(m_nPeer);
        ASSERT_TRUE(Net()->ConnectToServer("127.0.0.1", uint16_t(m_oListener.Port())));
        m_nPeer = m_oListener.Accept();
        ASSERT_GE(m_nPeer, 0);
    }
    // The peer hangs up; the client's poll sees it.
    void PeerCloses() {
        close(m_nPeer);
        m_nPeer = -1;
        pollfd stPoll{Net()->GetSocket().GetSOCKET(), POLLRDHUP, 0};
        while (poll(&stPoll, 1, -1) == 1 && !(stPoll.revents & (POLLRDHUP | POLLERR | POLLHUP))) sched_yield();
        Net()->Run();
    }

    xtest::LoopbackListener m_oListener;
    int m_nPeer = -1;
};

// Close: 44 once and reconnecting; no answer within 3,000 ms: 11 and offline.
TEST_F(ManagerConnection, UnexpectedCloseReconnectsThenGoesOfflineAfterThreeSeconds) {
    Connect();
    M::m_byHEARTBEAT_REQ = 255;
    PeerCloses();
    const uint32_t t0 = Clock();
    EXPECT_FALSE(Net()->IsOpen());
    EXPECT_EQ(Events(), (Strings{"44"}));
    EXPECT_EQ(g_byOffLine, 254);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 0);
    M::m_byHEARTBEAT_REQ = 255;
    M::OnNetClose();  // a second close while one is pending
    EXPECT_EQ(Events(), Strings{});
    M::m_byHEARTBEAT_REQ = 0;
    EXPECT_EQ(TickAt(t0 + 3000), Strings{});
    EXPECT_EQ(TickAt(t0 + 3001), (Strings{"11"}));
    EXPECT_EQ(g_byOffLine, 255);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 0);
    EXPECT_EQ(M::m_dwNetCloseTick, 0u);
}

// The scripts reconnect in time: online with the heartbeat on; or they fail: 11.
TEST_F(ManagerConnection, ReconnectResultsFromTheScripts) {
    Connect();
    M::m_byHEARTBEAT_REQ = 255;
    PeerCloses();
    EXPECT_EQ(Events(), (Strings{"44"}));
    Connect();
    M::OnNetReLoadSucc();
    EXPECT_EQ(g_byOffLine, 0);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 255);
    EXPECT_EQ(M::m_dwNetCloseTick, 0u);
    const Strings after = TickAt(Clock() + 5000);  // a heartbeat may be due, no disconnect
    EXPECT_EQ(std::count(after.begin(), after.end(), "11"), 0);
    PeerCloses();
    EXPECT_EQ(Events(), (Strings{"44"}));
    M::OnNetReLoadFaild();
    EXPECT_EQ(Events(), (Strings{"11"}));
    EXPECT_EQ(g_byOffLine, 255);
    EXPECT_EQ(TickAt(Clock() + 5000), Strings{});
}

// A close on request: 238 and no 44; the heartbeat stays on. With the
// heartbeat off neither a close nor a request does anything.
TEST_F(ManagerConnection, RequestedCloseRaisesNothingAndLeavesTheHeartbeatOn) {
    Connect();
    M::m_byHEARTBEAT_REQ = 255;
    M::NetClose();
    EXPECT_FALSE(Net()->IsOpen());
    EXPECT_EQ(g_byOffLine, 238);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 255);
    EXPECT_EQ(Events(), Strings{});
    g_byOffLine = 0;
    M::m_byHEARTBEAT_REQ = 0;
    Connect();
    M::NetClose();
    EXPECT_TRUE(Net()->IsOpen());
    PeerCloses();
    EXPECT_EQ(Events(), Strings{});
    EXPECT_EQ(g_byOffLine, 0);
}

}  // namespace

#include <poll.h>
#include <sched.h>

#include <algorithm>

#include "Game/XGameStateManger.h"
#include "ManagerStage.h"
#include "PeerProtocol.h"
#include "PeerServer.h"
#include "XNet/XNetWork.h"

namespace {

using xtest::Strings;
using M = XGameStateManger;

// How the game server drops the connection.
enum class Drop { Close, Reset };

// The game connection on loopback to the game-server peer: the peer closes
// or resets on command, the network's poll sees it and reports the close to
// the state machine. No message flows, so the peer needs no description.
class ManagerConnection : public xtest::ManagerStage {
protected:
    void TearDown() override {
        Net()->Close();
        ManagerStage::TearDown();
    }
    static XNetWork* Net() { return XNetWork::Instance(); }
    void Connect() {
        ASSERT_TRUE(Net()->ConnectToServer("127.0.0.1", m_oPeer.Port()));
        ASSERT_TRUE(m_oPeer.WaitConnections(++m_dwConnections));
    }
    // The peer drops the connection; the client's poll sees it.
    void PeerDrops(Drop eHow = Drop::Close) {
        if (eHow == Drop::Close)
            m_oPeer.Close();
        else
            m_oPeer.Reset();
        pollfd stPoll{Net()->GetSocket().GetSOCKET(), POLLRDHUP, 0};
        while (poll(&stPoll, 1, -1) == 1 && !(stPoll.revents & (POLLRDHUP | POLLERR | POLLHUP))) sched_yield();
        Net()->Run();
    }

    xpeer::PeerProtocol m_oProto;
    xpeer::PeerServer m_oPeer{m_oProto};
    uint32_t m_dwConnections = 0;
};

// Close or reset: 44 once and reconnecting; no answer within 3,000 ms: 11 and offline.
TEST_F(ManagerConnection, UnexpectedCloseReconnectsThenGoesOfflineAfterThreeSeconds) {
    for (Drop eHow : {Drop::Close, Drop::Reset}) {
        SCOPED_TRACE(eHow == Drop::Close ? "close" : "reset");
        g_byOffLine = 0;
        Connect();
        M::m_byHEARTBEAT_REQ = 255;
        PeerDrops(eHow);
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
}

// The scripts reconnect in time: online with the heartbeat on; or they fail: 11.
TEST_F(ManagerConnection, ReconnectResultsFromTheScripts) {
    Connect();
    M::m_byHEARTBEAT_REQ = 255;
    PeerDrops();
    EXPECT_EQ(Events(), (Strings{"44"}));
    Connect();
    M::OnNetReLoadSucc();
    EXPECT_EQ(g_byOffLine, 0);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 255);
    EXPECT_EQ(M::m_dwNetCloseTick, 0u);
    const Strings after = TickAt(Clock() + 5000);  // a heartbeat may be due, no disconnect
    EXPECT_EQ(std::count(after.begin(), after.end(), "11"), 0);
    EXPECT_TRUE(Net()->IsOpen());
    PeerDrops(Drop::Reset);
    EXPECT_EQ(Events(), (Strings{"44"}));
    M::OnNetReLoadFaild();
    EXPECT_EQ(Events(), (Strings{"11"}));
    EXPECT_EQ(g_byOffLine, 255);
    EXPECT_EQ(TickAt(Clock() + 5000), Strings{});
}

// A close on request: 238, the peer sees the client go, and no 44; the
// heartbeat stays on. With the heartbeat off neither a close nor a request
// does anything.
TEST_F(ManagerConnection, RequestedCloseRaisesNothingAndLeavesTheHeartbeatOn) {
    Connect();
    M::m_byHEARTBEAT_REQ = 255;
    M::NetClose();
    EXPECT_FALSE(Net()->IsOpen());
    EXPECT_TRUE(m_oPeer.WaitClosed());
    EXPECT_EQ(g_byOffLine, 238);
    EXPECT_EQ(M::m_byHEARTBEAT_REQ, 255);
    EXPECT_EQ(Events(), Strings{});
    g_byOffLine = 0;
    M::m_byHEARTBEAT_REQ = 0;
    Connect();
    M::NetClose();
    EXPECT_TRUE(Net()->IsOpen());
    PeerDrops();
    EXPECT_EQ(Events(), Strings{});
    EXPECT_EQ(g_byOffLine, 0);
}

}  // namespace

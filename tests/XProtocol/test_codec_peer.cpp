// The codec end to end through the game-server peer on loopback: what a
// script sends arrives decoded, the peer's answers reach the handlers as
// 0-based tables, and a handler's send leaves in the Run that decoded it. A
// peer that stops reading backs the queue up to its refusal without holding a
// tick, and a handler that moves to another server ends the Run it ran in.
#include <string>

#include "CodecStage.h"
#include "Game/XGameStateManger.h"
#include "PeerServer.h"
#include "XNet/XNetCounter.h"
#include "XNet/XNetHeader.h"
#include "XNet/XNetWork.h"
#include "support/LogCapture.h"

namespace {

using xpeer::PeerValue;

class CodecPeer : public xtest::CodecStage {
protected:
    void SetUp() override { StartWith(0); }

    // The stage with a peer whose receive buffer is `nRecvBuf` bytes (0: the system's).
    void StartWith(int nRecvBuf) {
        xtest::CodecStage::SetUp();
        ASSERT_TRUE(m_oPeerProto.LoadFile(XC_SOURCE_DIR
                                          "/tests/XProtocol/fixtures/pack/Update/Script/Codec/XProtocol.xml"))
            << m_oPeerProto.Error();
        m_pServer.reset(new xpeer::PeerServer(m_oPeerProto, nRecvBuf));
        m_pNet.reset(new XNetWork(m_pProto.get()));
        ASSERT_TRUE(m_pNet->ConnectToServer("127.0.0.1", m_pServer->Port()));
        ASSERT_TRUE(m_pServer->WaitConnections(1));
    }

    // Has the script send MSG_WIDE32 with `n` bytes whose first two count `seq`.
    void SendNumbered(int seq, int n) {
        Run("local v = {} for i = 0, " + std::to_string(n - 1) + " do v[i] = i % 256 end"
            " v[0] = " + std::to_string(seq % 256) + " v[1] = " + std::to_string(seq / 256) +
            " lua_XSendMessage(MSG_WIDE32, {n = " + std::to_string(n) + ", vals = v})");
    }

    static int Sequence(const xpeer::PeerMessage& stMsg) {
        return int(stMsg.stValue["vals"][0].Num() + 256 * stMsg.stValue["vals"][1].Num());
    }
    void TearDown() override {
        m_pNet.reset();
        m_pServer.reset();
        xtest::CodecStage::TearDown();
    }

    xpeer::PeerProtocol m_oPeerProto;
    std::unique_ptr<xpeer::PeerServer> m_pServer;
    std::unique_ptr<XNetWork> m_pNet;
};

TEST_F(CodecPeer, AScriptsMessageArrivesAsItsRecord) {
    Run("lua_XSendMessage(MSG_GOLD, {a = 1, b = 0x0203, s = 'hi'})"
        " lua_XSendMessage(MSG_ARR, {n = 2, vals = {[0] = 7, 8}, pair = {[0] = {x = 1}, {x = 2, t = 'b'}}, one = {}})");
    m_pNet->Run();
    ASSERT_TRUE(m_pServer->WaitMessages(2));
    const auto& got = m_pServer->Messages();
    EXPECT_EQ(got[0].stValue, PeerValue::Record({{"a", 1}, {"b", 0x0203}, {"s", "hi"}}));
    EXPECT_EQ(got[0].szError, "");
    EXPECT_EQ(got[1].stValue["vals"], PeerValue::Array({7, 8}));
    EXPECT_EQ(got[1].stValue["pair"][1]["t"], PeerValue("b"));
    EXPECT_EQ(got[1].szError, "");
    EXPECT_EQ(m_pProto->m_wSendLen, 0);
}

TEST_F(CodecPeer, AnswersReachTheHandlersAndAHandlersSendLeavesInTheSameRun) {
    const PeerValue arr = PeerValue::Record({{"n", 2},
                                             {"vals", PeerValue::Array({0x0102, 0x0304})},
                                             {"pair", PeerValue::Array({PeerValue::Record({{"x", 1}, {"t", "a"}}),
                                                                        PeerValue::Record({{"x", 2}, {"t", "b"}})})},
                                             {"one", PeerValue::Record({{"x", 9}, {"t", "z"}})}});
    ASSERT_TRUE(m_pServer->Send(5, arr));
    ASSERT_TRUE(m_pServer->Flush());
    m_pNet->Run();
    EXPECT_EQ(Eval("tRecv.vals[0]") + " " + Eval("tRecv.vals[1]") + " " + Eval("tRecv.vals[2]"), "258 772 nil");
    EXPECT_EQ(Eval("tRecv.pair[0].t") + Eval("tRecv.pair[1].t") + Eval("tRecv.one.x"), "ab9");
    ASSERT_TRUE(m_pServer->Send(2, PeerValue::Record({{"a", 9}, {"b", 1}, {"s", "go"}})));
    ASSERT_TRUE(m_pServer->Flush());
    m_pNet->Run();
    EXPECT_EQ(Eval("nRecv"), "2");
    EXPECT_EQ(Eval("tRecv.s"), "go");
    ASSERT_TRUE(m_pServer->WaitMessages(1));
    EXPECT_EQ(m_pServer->Messages()[0].stValue, PeerValue::Record({{"a", 10}, {"b", 0}, {"s", "back"}}));
}

// The run's report counts messages by id: each one queued to send, each one
// decoded from the server; a send that is refused queues nothing and counts nothing.
TEST_F(CodecPeer, MessagesAreCountedByIdAsQueuedAndAsDecoded) {
    XNetCounter::Reset();
    Run("lua_XSendMessage(MSG_GOLD, {a = 1, b = 2, s = 'x'}) lua_XSendMessage(MSG_GOLD, {a = 3, b = 4, s = 'y'})"
        " lua_XSendMessage(MSG_EMPTY, {}) lua_XSendMessage(4000, {})");
    ASSERT_TRUE(m_pServer->Send(2, PeerValue::Record({{"a", 9}, {"b", 1}, {"s", "go"}})));
    ASSERT_TRUE(m_pServer->Send(2, PeerValue::Record({{"a", 8}, {"b", 1}, {"s", "on"}})));
    ASSERT_TRUE(m_pServer->Flush());
    for (int nTick = 0; nTick < 1000 && XNetCounter::GetReceived(2) < 2; ++nTick) m_pNet->Run();
    const uint16_t wGold = uint16_t(std::stoi(Eval("MSG_GOLD"))), wEmpty = uint16_t(std::stoi(Eval("MSG_EMPTY")));
    EXPECT_EQ(XNetCounter::GetSent(wGold), 3u) << "the two of the script and the handler's answer to a = 9";
    EXPECT_EQ(XNetCounter::GetSent(wEmpty), 1u);
    EXPECT_EQ(XNetCounter::GetSent(4000), 0u);
    EXPECT_EQ(XNetCounter::GetReceived(2), 2u);
    EXPECT_EQ(XNetCounter::GetSent(XNetCounter::kIds), 0u);
    XNetCounter::Reset();
    EXPECT_EQ(XNetCounter::GetSent(wGold) + XNetCounter::GetReceived(2), 0u);
}

class CodecPeerStall : public CodecPeer {
protected:
    void SetUp() override { StartWith(4096); }
};

TEST_F(CodecPeerStall, ScriptsFillTheQueueToItsRefusalAndThePeerLaterGetsEveryMessageInOrder) {
    ASSERT_TRUE(m_pNet->GetSocket().SetSendBufferSize(4096));
    m_pServer->StopReading(true);
    const int kFrame = int(XNetHeader::kSize) + 4 + 1000;
    int nSent = 0;
    // Until a whole tick moves nothing: the system's buffers on both sides are full.
    uint16_t wBefore = 0xFFFF;
    for (int nTick = 0; nTick < 10000 && m_pProto->m_wSendLen != wBefore; ++nTick) {
        while (m_pProto->m_wSendLen + kFrame < 60000) SendNumbered(nSent++, 1000);
        wBefore = m_pProto->m_wSendLen;
        m_pNet->Run();
    }
    ASSERT_EQ(m_pProto->m_wSendLen, wBefore) << "the peer never backed up";
    // Topped up to 65,530 queued bytes: no message fits the last six.
    const int nFill = 65530 - m_pProto->m_wSendLen;
    ASSERT_GE(nFill, int(XNetHeader::kSize) + 4);
    SendNumbered(nSent++, nFill - int(XNetHeader::kSize) - 4);
    ASSERT_EQ(m_pProto->m_wSendLen, 65530);
    xtest::LogCapture oLog;
    Run("lua_XSendMessage(MSG_EMPTY, {})");
    EXPECT_TRUE(oLog.contains("<-- ERROR -->[XProtocol::WriteToBuf] Protocol 6 error!"));
    EXPECT_EQ(m_pProto->m_wSendLen, 65530) << "the refused message is not queued";
    m_pNet->Run();
    EXPECT_TRUE(m_pNet->IsOpen());

    m_pServer->StopReading(false);
    for (int nTick = 0; nTick < 100000 && m_pServer->Messages().size() < size_t(nSent); ++nTick) {
        m_pNet->Run();
        m_pServer->Pump();
    }
    const auto& got = m_pServer->Messages();
    ASSERT_EQ(got.size(), size_t(nSent));
    for (int i = 0; i < nSent; ++i) {
        EXPECT_EQ(got[i].wID, 13) << i;
        EXPECT_EQ(Sequence(got[i]), i);
        EXPECT_EQ(got[i].szError, "") << i;
    }
    EXPECT_EQ(m_pProto->m_wSendLen, 0);
}

// What a login reply does: its handler moves the connection to the game server.
TEST_F(CodecPeer, AHandlerThatMovesToAnotherServerEndsTheRunAndTheNextRunReadsTheNewOne) {
    xpeer::PeerServer oGame(m_oPeerProto);
    ASSERT_TRUE(m_pServer->Send(2, PeerValue::Record({{"a", 1}, {"b", 0}, {"s", "hello"}})));
    ASSERT_TRUE(m_pServer->Flush());
    m_pNet->Run();  // loads the handler file
    ASSERT_EQ(Eval("nRecv"), "1");

    struct Move {
        XNetWork* pNet;
        uint16_t wPort;
    } stMove{m_pNet.get(), oGame.Port()};
    lua_pushlightuserdata(m_pLua, &stMove);
    lua_pushcclosure(
        m_pLua,
        [](lua_State* L) {
            auto* pMove = static_cast<Move*>(lua_touserdata(L, lua_upvalueindex(1)));
            lua_pushboolean(L, pMove->pNet->ConnectToServer("127.0.0.1", pMove->wPort));
            return 1;
        },
        1);
    lua_setglobal(m_pLua, "MoveToGame");
    Run("function OnRecv_Gold(t) nRecv = nRecv + 1 tRecv = t if t.a == 7 then bMoved = MoveToGame() end end");

    const uint32_t dwCloses = XGameStateManger::m_dwNetCloses;
    ASSERT_TRUE(m_pServer->Send(2, PeerValue::Record({{"a", 7}, {"b", 0}, {"s", "go"}})));
    ASSERT_TRUE(m_pServer->Send(2, PeerValue::Record({{"a", 8}, {"b", 0}, {"s", "stale"}})));
    ASSERT_TRUE(m_pServer->Flush());
    m_pNet->Run();
    EXPECT_EQ(Eval("bMoved"), "true");
    EXPECT_EQ(Eval("nRecv"), "2") << "the message behind the move is not decoded";
    EXPECT_EQ(XGameStateManger::m_dwNetCloses - dwCloses, 1u);
    ASSERT_TRUE(oGame.WaitConnections(1));
    EXPECT_TRUE(m_pServer->WaitClosed());

    ASSERT_TRUE(oGame.Send(2, PeerValue::Record({{"a", 5}, {"b", 0}, {"s", "game"}})));
    ASSERT_TRUE(oGame.Flush());
    m_pNet->Run();
    EXPECT_EQ(Eval("nRecv"), "3");
    EXPECT_EQ(Eval("tRecv.s"), "game");
}

}  // namespace

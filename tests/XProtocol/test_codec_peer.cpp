// The codec end to end through the game-server peer on loopback: what a
// script sends arrives decoded, the peer's answers reach the handlers as
// 0-based tables, and a handler's send leaves in the Run that decoded it.
#include <string>

#include "CodecStage.h"
#include "PeerServer.h"
#include "XNet/XNetWork.h"

namespace {

using xpeer::PeerValue;

class CodecPeer : public xtest::CodecStage {
protected:
    void SetUp() override {
        xtest::CodecStage::SetUp();
        ASSERT_TRUE(m_oPeerProto.LoadFile(XC_SOURCE_DIR
                                          "/tests/XProtocol/fixtures/pack/Update/Script/Codec/XProtocol.xml"))
            << m_oPeerProto.Error();
        m_pServer.reset(new xpeer::PeerServer(m_oPeerProto));
        m_pNet.reset(new XNetWork(m_pProto.get()));
        ASSERT_TRUE(m_pNet->ConnectToServer("127.0.0.1", m_pServer->Port()));
        ASSERT_TRUE(m_pServer->WaitConnections(1));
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

}  // namespace

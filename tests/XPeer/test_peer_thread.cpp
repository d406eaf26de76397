// The peer served on its own thread: the test's thread hears of a message
// only once the answer to it is on the client's side, so that a read that
// never waits finds it.
#include <gtest/gtest.h>

#include "PeerFixture.h"
#include "PeerThread.h"
#include "PlainClient.h"

namespace {

using xpeer::PeerValue;

TEST(PeerThreadTest, PublishesEachMessageOnceItsAnswerHasReachedTheClient) {
    const xpeer::PeerProtocol oProto = xtest::LoadPeerProtocol();
    xpeer::PeerThread oPeer(oProto);
    // Each message is answered with its own record, its first byte one more.
    oPeer.Start([](xpeer::PeerServer& oServer, const xpeer::PeerMessage& stMsg) {
        PeerValue stAnswer = stMsg.stValue;
        stAnswer.Set("a", stMsg.stValue["a"].Num() + 1);
        oServer.Send(stMsg.wID, stAnswer);
    });
    xtest::PlainClient oClient(oPeer.Port());
    ASSERT_TRUE(oPeer.WaitConnections(1));
    // The message and its answer as a codec of the test's own encodes them.
    xpeer::PeerCodec oCodec(oProto);
    std::string szAsk, szAnswer;
    ASSERT_TRUE(oCodec.Encode(oProto.TypeOfID(1), PeerValue::Record({{"a", 1}, {"b", 0x0203}, {"s", "hi"}}), szAsk));
    ASSERT_TRUE(oCodec.Encode(oProto.TypeOfID(1), PeerValue::Record({{"a", 2}, {"b", 0x0203}, {"s", "hi"}}), szAnswer));
    for (int nRound = 1; nRound <= 3; ++nRound) {
        oClient.Send(xtest::ClientFrame(1, szAsk));
        ASSERT_TRUE(oPeer.WaitHandled(size_t(nRound)));
        EXPECT_EQ(oClient.ReadHeld(), xpeer::PeerWire::Frame(1, szAnswer)) << nRound;
    }
    const std::vector<xpeer::PeerMessage> aGot = oPeer.Messages();
    ASSERT_EQ(aGot.size(), 3u);
    for (const xpeer::PeerMessage& stMsg : aGot) EXPECT_EQ(stMsg.stValue["a"], PeerValue(1));
}

}  // namespace

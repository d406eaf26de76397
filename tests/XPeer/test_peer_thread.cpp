// The peer served on its own thread: the test's thread hears of a message
// only once the answer to it is on the client's side, so that a read that
// never waits finds it.
#include <gtest/gtest.h>

#include "PeerFixture.h"
#include "PeerThread.h"
#include "PlainClient.h"

namespace {

using xpeer::PeerValue;
using xpeer::PeerWire;
using xtest::Bytes;
using xtest::ClientFrame;
using xtest::PlainClient;

const std::string g_szSmallBody = Bytes({0x01, 0x02, 0x03, 0x00, 0x02, 0x68, 0x69});

TEST(PeerThreadTest, PublishesEachMessageOnceItsAnswerHasReachedTheClient) {
    const xpeer::PeerProtocol oProto = xtest::LoadPeerProtocol();
    xpeer::PeerThread oPeer(oProto);
    // Each message is answered with its own record, its first byte one more.
    oPeer.Start([](xpeer::PeerServer& oServer, const xpeer::PeerMessage& stMsg) {
        PeerValue stAnswer = stMsg.stValue;
        stAnswer.Set("a", stMsg.stValue["a"].Num() + 1);
        oServer.Send(stMsg.wID, stAnswer);
    });
    PlainClient oClient(oPeer.Port());
    ASSERT_TRUE(oPeer.WaitConnections(1));
    // The answer as a codec of the test's own encodes it.
    xpeer::PeerCodec oCodec(oProto);
    std::string szBody;
    ASSERT_TRUE(oCodec.Encode(oProto.TypeOfID(1), PeerValue::Record({{"a", 2}, {"b", 0x0203}, {"s", "hi"}}), szBody));
    for (int nRound = 1; nRound <= 3; ++nRound) {
        oClient.Send(ClientFrame(1, g_szSmallBody));
        ASSERT_TRUE(oPeer.WaitHandled(size_t(nRound)));
        EXPECT_EQ(oClient.ReadHeld(), PeerWire::Frame(1, szBody)) << nRound;
    }
    const std::vector<xpeer::PeerMessage> aGot = oPeer.Messages();
    ASSERT_EQ(aGot.size(), 3u);
    for (const xpeer::PeerMessage& stMsg : aGot) EXPECT_EQ(stMsg.stValue["a"], PeerValue(1));
}

}  // namespace

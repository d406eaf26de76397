// The peer seen from a bare socket: what it records of a client's bytes,
// how it answers, and each fault it can be told to commit.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "PeerFixture.h"
#include "PeerServer.h"
#include "PlainClient.h"
#include "XNet/XNetHeader.h"

namespace {

using xpeer::PeerMessage;
using xpeer::PeerServer;
using xpeer::PeerValue;
using xpeer::PeerWire;
using xtest::Bytes;
using xtest::ClientFrame;
using xtest::PlainClient;

// Drives the peer through real sockets and checks both directions byte for byte. Client bytes go
// in through PlainClient, the peer cuts them into frames and decodes them, and the tests read back
// its raw byte log, its message list and its errors. In the other direction, replies and raw
// writes are queued by the peer and compared with what the client reads. The peer makes progress
// while a test pumps, flushes or waits on it, so a wait or flush has to come before the checks
// that depend on it.
const std::string g_szSmallBody = Bytes({0x01, 0x02, 0x03, 0x00, 0x02, 0x68, 0x69});
// The value g_szSmallBody stands for: 01 is a, 02 03 is b with its high byte first, 00 02 is the
// length of "hi". With the 8-byte header, a frame of it is 15 bytes long.
const PeerValue g_stSmall = PeerValue::Record({{"a", 1}, {"b", 0x0203}, {"s", "hi"}});

class PeerServerTest : public ::testing::Test {
protected:
    // A connected client, accepted by the peer.
    std::unique_ptr<PlainClient> Connect(int nSendBuf = 0) {
        auto pClient = std::make_unique<PlainClient>(m_oPeer.Port(), nSendBuf);
        // Connections() is read after the client has been made and before the wait accepts it, so
        // the target is one more than the earlier connections, and a second or third Connect in
        // one test works too.
        EXPECT_TRUE(m_oPeer.WaitConnections(m_oPeer.Connections() + 1));
        return pClient;
    }
    std::string SmallFrame() { return PeerWire::Frame(1, *m_oPeer.Body(1, g_stSmall)); }

    // Must stay declared before m_oPeer, which is constructed from it; members are initialised in
    // the order of their declaration.
    xpeer::PeerProtocol m_oProto = xtest::LoadPeerProtocol();
    PeerServer m_oPeer{m_oProto};
};

TEST_F(PeerServerTest, DecodesCoalescedMessagesAndWaitsForAHalfOne) {
    auto pClient = Connect();
    const std::string szThird = ClientFrame(4095, g_szSmallBody);
    // Two whole frames of 15 and 26 bytes, then 9 bytes of the third: its 8-byte header and a
    // single body byte. The peer therefore knows a message has begun but can't finish it.
    const std::string szSent = ClientFrame(1, g_szSmallBody) + ClientFrame(3, std::string(18, '\0')) + szThird.substr(0, 9);
    pClient->Send(szSent);
    // Waits on raw bytes, not on messages: once all 50 have arrived, a count of two proves the
    // half frame was held back and not merely still on its way.
    ASSERT_TRUE(m_oPeer.WaitFor([&] { return m_oPeer.Received().size() == szSent.size(); }));
    ASSERT_EQ(m_oPeer.Messages().size(), 2u);
    EXPECT_EQ(m_oPeer.Messages()[0].stValue, g_stSmall);
    EXPECT_EQ(m_oPeer.Messages()[0].szBody, g_szSmallBody);  // unscrambled
    EXPECT_EQ(m_oPeer.Messages()[1].szType, "Numbers");
    EXPECT_EQ(m_oPeer.Messages()[1].stValue["dw"], PeerValue(0));

    // The last 6 bytes complete the held frame, so the peer has to join them to the 9 it kept.
    pClient->Send(szThird.substr(9));
    ASSERT_TRUE(m_oPeer.WaitMessages(3));
    EXPECT_EQ(m_oPeer.Messages()[2].wID, 4095);
    EXPECT_EQ(m_oPeer.Messages()[2].stValue, g_stSmall);
    EXPECT_EQ(m_oPeer.Received(), szSent + szThird.substr(9));
    for (const PeerMessage& stMsg : m_oPeer.Messages()) EXPECT_EQ(stMsg.szError, "") << stMsg.wID;
}

TEST_F(PeerServerTest, RecordsUnknownIdsTrailingBytesAndLongBodiesAndGoesOn) {
    auto pClient = Connect();
    // The count FF FF announces 65535 characters but 65533 follow, two too few. The body as a
    // whole is 65535 bytes, the most a 16-bit length can express.
    const std::string szLong = "\xFF\xFF" + std::string(65533, '\x07');
    pClient->Send(ClientFrame(99, "xyz") + ClientFrame(1, g_szSmallBody + "zz") + ClientFrame(2, szLong) +
                  ClientFrame(1, g_szSmallBody));
    // All four are recorded, the faulty ones included. The good frame at the end shows that the
    // peer still found the next frame's start after each fault.
    ASSERT_TRUE(m_oPeer.WaitMessages(4));
    const std::vector<PeerMessage>& aGot = m_oPeer.Messages();
    EXPECT_EQ(aGot[0].szError, "unknown id");
    EXPECT_EQ(aGot[0].szBody, "xyz");
    EXPECT_EQ(aGot[1].szError, "trailing bytes");
    EXPECT_EQ(aGot[1].stValue, g_stSmall);  // still read
    // The 7 bytes of the record were used out of a body of 9; the two left over are the "zz".
    EXPECT_EQ(aGot[1].nTaken, 7);
    EXPECT_EQ(aGot[2].szBody, szLong);
    EXPECT_EQ(aGot[2].nTaken, -1);  // its string count runs past the body
    EXPECT_EQ(aGot[3].stValue, g_stSmall);
    EXPECT_EQ(aGot[3].szError, "");
}

TEST_F(PeerServerTest, ABadCheckWordFromTheClientClosesTheConnection) {
    auto pClient = Connect();
    pClient->Send(ClientFrame(1, g_szSmallBody) + PeerWire::WithBadCheck(ClientFrame(1, g_szSmallBody)));
    ASSERT_TRUE(m_oPeer.WaitFor([&] { return !m_oPeer.Errors().empty(); }));
    // The good frame ahead of the damaged one is still recorded; the damaged one adds an error and
    // no message.
    EXPECT_EQ(m_oPeer.Messages().size(), 1u);
    EXPECT_FALSE(m_oPeer.IsOpen());
    // An empty read with error 0 is an orderly end of the stream, not a reset.
    EXPECT_EQ(pClient->ReadToEnd(), "");
    EXPECT_EQ(pClient->LastError(), 0);
}

TEST_F(PeerServerTest, AHandlerAnswersEachMessage) {
    m_oPeer.OnMessage([](PeerServer& oPeer, const PeerMessage& stMsg) {
        // The reply leaves out b, which is encoded as zero. For a message with a = 1 the body is
        // 2, then 0 0 for b, then 0 5 and "Small"; ids 1 and 4095 share that type, so both replies
        // are the same.
        oPeer.Send("MSG_SMALL", PeerValue::Record({{"a", stMsg.stValue["a"].Num() + 1}, {"s", stMsg.szType}}));
    });
    auto pClient = Connect();
    pClient->Send(ClientFrame(1, g_szSmallBody) + ClientFrame(4095, g_szSmallBody));
    ASSERT_TRUE(m_oPeer.WaitMessages(2));
    // WaitMessages tells that the messages were handled, not that the replies have left. ReadHeld
    // takes what is already there, so the flush has to come first.
    ASSERT_TRUE(m_oPeer.Flush());
    const std::string szReply = PeerWire::Frame(1, Bytes({2, 0, 0, 0, 5, 'S', 'm', 'a', 'l', 'l'}));
    EXPECT_EQ(pClient->ReadHeld(), szReply + szReply);
}

TEST_F(PeerServerTest, WritesAMessageSplitAtAnyByte) {
    auto pClient = Connect();
    const std::string szFrame = SmallFrame();
    // Cuts the 15-byte frame at 1 to 14, through the header as well as the body. Reading after
    // each half keeps the two from arriving as one piece.
    for (size_t nAt = 1; nAt < szFrame.size(); ++nAt) {
        m_oPeer.Write(szFrame.substr(0, nAt));
        ASSERT_TRUE(m_oPeer.Flush());
        EXPECT_EQ(pClient->ReadHeld(), szFrame.substr(0, nAt)) << nAt;
        m_oPeer.Write(szFrame.substr(nAt));
        ASSERT_TRUE(m_oPeer.Flush());
        EXPECT_EQ(pClient->ReadHeld(), szFrame.substr(nAt)) << nAt;
    }
}

TEST_F(PeerServerTest, WritesFaultyFramesCoalescedAsTheyAre) {
    auto pClient = Connect();
    const std::string szStream = SmallFrame() + PeerWire::Frame(99, "xyz") + PeerWire::WithBadCheck(SmallFrame()) +
                                 PeerWire::Frame(1, g_szSmallBody + "zz") + PeerWire::Frame(1, std::string(65530, 'b'));
    m_oPeer.Write(szStream);
    // Closing straight after the write also checks that the bytes still queued, about 64 KB, are
    // delivered before the stream ends.
    m_oPeer.Close();
    std::string szGot;
    // The client reads inside the condition, so room is made for the peer's remaining bytes while
    // the wait goes on.
    ASSERT_TRUE(m_oPeer.WaitFor([&] {
        szGot += pClient->ReadHeld();
        return pClient->LastError() == 0;  // the end of the stream
    }));
    EXPECT_EQ(szGot, szStream);
    // The third frame starts at byte 26: two headers of 8, the 7-byte small body and the 3 bytes
    // of "xyz".
    const char* pBad = szStream.data() + 2 * 8 + g_szSmallBody.size() + 3;
    // The check word is computed from the body length, so the stored word is compared with the one
    // this frame's own length calls for.
    EXPECT_NE(XNetHeader::CheckOf(pBad), XNetHeader::CheckWord(XNetHeader::BodyLenOf(pBad)));
}

TEST_F(PeerServerTest, ClosesOrResetsMidFrame) {
    struct Case {
        bool bReset;
        int nEndErr;
    };
    for (const Case c : {Case{false, 0}, Case{true, ECONNRESET}}) {
        auto pClient = Connect();
        // Five bytes end inside the 8-byte header, so the client never holds even a complete
        // header.
        const std::string szHalf = SmallFrame().substr(0, 5);
        m_oPeer.Write(szHalf);
        ASSERT_TRUE(m_oPeer.Flush());
        if (c.bReset) m_oPeer.Reset();
        else m_oPeer.Close();
        EXPECT_FALSE(m_oPeer.IsOpen());
        const std::string szGot = pClient->ReadToEnd();
        EXPECT_EQ(pClient->LastError(), c.nEndErr) << c.bReset;
        // A reset may throw away bytes the client has not read yet, so any leading part of the
        // five passes, even none. An orderly close must deliver them all, which is checked below.
        EXPECT_EQ(szGot, szHalf.substr(0, szGot.size())) << c.bReset;
        if (!c.bReset) {
            EXPECT_EQ(szGot, szHalf);
        }
        pClient->Close();
        EXPECT_TRUE(m_oPeer.WaitClosed());
    }
}

TEST_F(PeerServerTest, HoldsItsRepliesWhileSendingIsStopped) {
    auto pClient = Connect();
    m_oPeer.StopSending(true);
    ASSERT_TRUE(m_oPeer.Send(1, g_stSmall));
    m_oPeer.Pump();
    ASSERT_TRUE(m_oPeer.Flush());
    // Flush succeeds while sending is stopped although the reply is still queued, so its result
    // alone doesn't prove that anything was sent.
    EXPECT_GT(m_oPeer.Pending(), 0u);
    EXPECT_EQ(pClient->ReadHeld(), "");  // nothing was given to the system
    m_oPeer.StopSending(false);
    ASSERT_TRUE(m_oPeer.Flush());
    EXPECT_EQ(pClient->ReadHeld(), PeerWire::Frame(1, g_szSmallBody));
}

TEST(PeerServerStall, AClientBacksUpWhileReadingIsStoppedAndNothingIsLost) {
    const xpeer::PeerProtocol oProto = xtest::LoadPeerProtocol();
    // Small buffers at both ends let the client back up after few frames.
    PeerServer oPeer(oProto, 4096);
    PlainClient oClient(oPeer.Port(), 4096);
    ASSERT_TRUE(oPeer.WaitConnections(1));
    oPeer.StopReading(true);
    std::string szSent;
    std::string szLeft;
    // Runs until a frame is taken in part or not at all. szSent holds that frame whole and szLeft
    // the part still to be sent; the limit on i ends the loop if the client never backs up.
    for (int i = 0; szLeft.empty() && i < 1000000; ++i) {
        const std::string szFrame = ClientFrame(1, Bytes({i & 0xFF, 0, 0, 0, 0}));
        const size_t nTaken = oClient.TrySend(szFrame);
        szSent += szFrame;
        szLeft = szFrame.substr(nTaken);
    }
    ASSERT_FALSE(szLeft.empty()) << "the client never backed up";
    oPeer.Pump();
    EXPECT_EQ(oPeer.Received(), "");

    oPeer.StopReading(false);
    ASSERT_TRUE(oPeer.WaitFor([&] {
        // Sends the rest of the cut frame as the peer's reading makes room; without it the last
        // message would stay incomplete and the wait would fail.
        szLeft.erase(0, oClient.TrySend(szLeft));
        return oPeer.Received().size() == szSent.size();
    }));
    EXPECT_EQ(oPeer.Received(), szSent);
    // A frame here is 13 bytes: the header of 8, one for a, two for b and two for an empty
    // string's length.
    const size_t nCount = szSent.size() / 13;
    ASSERT_EQ(oPeer.Messages().size(), nCount);
    for (size_t i = 0; i < nCount; ++i) ASSERT_EQ(oPeer.Messages()[i].stValue["a"].Num(), int64_t(i & 0xFF)) << i;
}

TEST_F(PeerServerTest, AcceptsReconnectsOneConnectionAtATime) {
    auto pFirst = Connect();
    pFirst->Send(ClientFrame(1, g_szSmallBody));
    ASSERT_TRUE(m_oPeer.WaitMessages(1));
    pFirst->Close();
    ASSERT_TRUE(m_oPeer.WaitClosed());

    auto pSecond = Connect();
    pSecond->Send(ClientFrame(1, g_szSmallBody));
    ASSERT_TRUE(m_oPeer.WaitMessages(2));
    auto pThird = Connect();  // while the second is open: it replaces it
    // The replaced client sees its stream end without having closed it.
    EXPECT_EQ(pSecond->ReadToEnd(), "");
    pThird->Send(ClientFrame(1, g_szSmallBody));
    ASSERT_TRUE(m_oPeer.WaitMessages(3));
    EXPECT_EQ(m_oPeer.Connections(), 3u);
    // The message list runs on across reconnects, and connections are numbered from 1.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(m_oPeer.Messages()[i].dwConnection, i + 1);
}

// A server that stops listening keeps the connection it has and refuses every new one.
TEST_F(PeerServerTest, StopsListeningButKeepsItsConnection) {
    auto pClient = Connect();
    m_oPeer.StopListening();
    EXPECT_FALSE(PlainClient::CanConnect(m_oPeer.Port()));
    pClient->Send(ClientFrame(1, g_szSmallBody));
    ASSERT_TRUE(m_oPeer.WaitMessages(1));
    EXPECT_TRUE(m_oPeer.IsOpen());
    // The refused attempt is not counted as a connection.
    EXPECT_EQ(m_oPeer.Connections(), 1u);
}

// Many messages both ways at once: each answered, none lost or out of order.
TEST_F(PeerServerTest, EchoesTenThousandMessagesInOrder) {
    m_oPeer.OnMessage([](PeerServer& oPeer, const PeerMessage& stMsg) { oPeer.Send(1, stMsg.stValue); });
    auto pClient = Connect();
    constexpr int kCount = 10000;
    std::string szOut;
    std::string szWant;
    for (int i = 0; i < kCount; ++i) {
        // Spreads i over a and the high byte of b, so messages differ up to 65535: i = 9999 gives
        // a = 0x0F and b = 0x2700.
        const std::string szBody = Bytes({i & 0xFF, i >> 8, 0, 0, 2, 'o', 'k'});
        szOut += ClientFrame(1, szBody);
        szWant += PeerWire::Frame(1, szBody);
    }
    std::string szGot;
    ASSERT_TRUE(m_oPeer.WaitFor([&] {
        // Sending and reading take turns. Sending all 150000 bytes first could fill the buffers
        // both ways and leave neither side able to go on.
        szOut.erase(0, pClient->TrySend(szOut));
        szGot += pClient->ReadHeld();
        // Takes more than the wanted size as done too, so a surplus byte shows up in the
        // comparison below and not as a timeout.
        return szGot.size() >= szWant.size();
    }));
    EXPECT_EQ(szGot, szWant);
    ASSERT_EQ(m_oPeer.Messages().size(), size_t(kCount));
    EXPECT_EQ(m_oPeer.Messages().back().stValue["b"].Num(), (kCount - 1) >> 8 << 8);
}

}  // namespace

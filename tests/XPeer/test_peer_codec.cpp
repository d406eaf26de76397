// The peer's framing and codec against the byte layouts the client must
// produce and accept.
#include <gtest/gtest.h>

#include "PeerCodec.h"
#include "PeerFixture.h"
#include "XNet/XNetHeader.h"

namespace {

using xpeer::PeerCodec;
using xpeer::PeerFrame;
using xpeer::PeerFrameReader;
using xpeer::PeerValue;
using xpeer::PeerWire;
using xtest::Bytes;

// Pairs one codec with the small description. The helpers go from a message name to its type and
// already check that the call worked, so the tests can compare plain values.
class PeerCodecTest : public ::testing::Test {
protected:
    // Two lookups: the name gives the message ID, and the ID gives the index of the type that
    // Encode and Decode take.
    int TypeOf(const char* szMessage) const { return m_oProto.TypeOfID(static_cast<uint16_t>(m_oProto.IDOf(szMessage))); }
    std::string Encoded(const char* szMessage, const PeerValue& stValue) {
        std::string szBody;
        EXPECT_TRUE(m_oCodec.Encode(TypeOf(szMessage), stValue, szBody)) << m_oCodec.Error();
        return szBody;
    }
    PeerValue Decoded(const char* szMessage, const std::string& szBody) {
        PeerValue stValue;
        // Decode returns the number of bytes it read, or -1. Asking for the full size means a body
        // with bytes left over fails here too.
        EXPECT_EQ(m_oCodec.Decode(TypeOf(szMessage), szBody, stValue), static_cast<int>(szBody.size()))
            << m_oCodec.Error();
        return stValue;
    }

    // Must stay above the codec: members are built in the order they are declared, and the codec
    // is built from the description.
    xpeer::PeerProtocol m_oProto = xtest::LoadPeerProtocol();
    PeerCodec m_oCodec{m_oProto};
};

TEST(PeerWireTest, ScramblesInGroupsOfFourAndUndoesItself) {
    const std::string szPlain = Bytes({1, 2, 3, 4, 5, 6});
    // Every byte b becomes 256 - b in its low eight bits, and each full group of four is also
    // reversed: 1, 2, 3, 4 turns into -4, -3, -2, -1, that is FC FD FE FF. The two bytes left over
    // are negated in place.
    EXPECT_EQ(PeerWire::Scramble(szPlain), Bytes({0xFC, 0xFD, 0xFE, 0xFF, 0xFB, 0xFA}));
    EXPECT_EQ(PeerWire::Scramble(PeerWire::Scramble(szPlain)), szPlain);
    EXPECT_EQ(PeerWire::Scramble(""), "");
}

TEST(PeerWireTest, EmptyBodysCheckWordIsTheConstantUnderTheMask) {
    const std::string szFrame = PeerWire::Frame(7, "");
    const uint16_t wWant = XNetHeader::kCheckXor & XNetHeader::kCheckMask;
    // The header is eight bytes long, with the check word first and the ID last, both low byte
    // first. Numbers inside a body go high byte first, so the two must not be mixed up.
    EXPECT_EQ(szFrame, Bytes({wWant & 0xFF, wWant >> 8, 0, 0, 0, 0, 7, 0}));
}

TEST(PeerWireTest, ReaderCutsFramesFromAnyPieces) {
    // Three frames of 11, 8 and 9 bytes, 28 in all. The middle one has no body, so the reader must
    // deliver a frame that ends with its header.
    const std::string szStream = PeerWire::Frame(1, "abc") + PeerWire::Frame(4095, "") + PeerWire::Frame(2, "z");
    for (size_t nPiece = 1; nPiece <= szStream.size(); ++nPiece) {
        PeerFrameReader oReader;
        std::vector<PeerFrame> aFrames;
        for (size_t nPos = 0; nPos < szStream.size(); nPos += nPiece) {
            // The last piece may be shorter: with pieces of 5 the stream goes in as five full ones
            // and one of 3 bytes.
            oReader.Append(szStream.data() + nPos, std::min(nPiece, szStream.size() - nPos));
            // One piece can complete several frames, all three when it is the whole stream, so the
            // reader is drained after each piece.
            PeerFrame stFrame;
            while (oReader.Next(stFrame) == PeerFrameReader::Result::Frame) aFrames.push_back(stFrame);
        }
        ASSERT_EQ(aFrames.size(), 3u) << nPiece;
        EXPECT_EQ(aFrames[0].szBody, "abc");
        EXPECT_EQ(aFrames[1].wID, 4095);
        EXPECT_EQ(aFrames[2].szBody, "z");
        EXPECT_EQ(oReader.Held(), 0u);
    }
}

TEST(PeerWireTest, BadCheckWordStopsTheReader) {
    PeerFrameReader oReader;
    const std::string szBad = PeerWire::WithBadCheck(PeerWire::Frame(1, "abc"));
    oReader.Append(szBad.data(), szBad.size());
    PeerFrame stFrame;
    EXPECT_EQ(oReader.Next(stFrame), PeerFrameReader::Result::BadCheck);
    // The bad frame is not consumed: its bytes are all still held after the refusal.
    EXPECT_EQ(oReader.Held(), szBad.size());
}

TEST_F(PeerCodecTest, SmallRecordBothWays) {
    const PeerValue stSmall = PeerValue::Record({{"a", 1}, {"b", 0x0203}, {"s", "hi"}});
    // One byte for a, two for b with the high byte first, then a two-byte count of 2 and the
    // letters of "hi" without a closing zero.
    const std::string szBody = Bytes({0x01, 0x02, 0x03, 0x00, 0x02, 0x68, 0x69});
    EXPECT_EQ(Encoded("MSG_SMALL", stSmall), szBody);
    // As a client sends it: the same body scrambled behind the header.
    const std::string szSent = xtest::ClientFrame(1, szBody);
    // The eight header bytes are cut off before comparing. The group 01 02 03 00 becomes 00 FD FE
    // FF, and the three bytes after it keep their order.
    EXPECT_EQ(szSent.substr(8), Bytes({0x00, 0xFD, 0xFE, 0xFF, 0xFE, 0x98, 0x97}));
    EXPECT_EQ(Decoded("MSG_SMALL", PeerWire::Scramble(szSent.substr(8))), stSmall);
}

TEST_F(PeerCodecTest, WideStringsTravelAsTheirRawBytes) {
    const std::string szAB = Bytes({0x41, 0x00, 0x42, 0x00});
    // The count is in bytes, 4 here, not in the two characters they make up.
    const std::string szWire = Bytes({0x00, 0x04, 0x41, 0x00, 0x42, 0x00});
    EXPECT_EQ(Encoded("MSG_WIDE", PeerValue::Record({{"w", szAB}})), szWire);
    EXPECT_EQ(Decoded("MSG_WIDE", szWire)["w"].Str(), szAB);
}

TEST_F(PeerCodecTest, StringsReadUpToTheirFirstZeroByte) {
    // The count of 5 still decides how far the reader moves on: all ten bytes are used up,
    // although the value ends before the zero byte.
    const std::string szWire = Bytes({0, 0, 0, 0, 5, 'a', 'b', 0, 'c', 'd'});
    EXPECT_EQ(Decoded("MSG_SMALL", szWire)["s"].Str(), "ab");
    // The peer sends what it is given, zero bytes and all.
    EXPECT_EQ(Encoded("MSG_SMALL", PeerValue::Record({{"s", std::string("ab\0cd", 5)}})), szWire);
}

TEST_F(PeerCodecTest, NumbersKeepTheirLowBitsAndReadWithTheirSign) {
    struct Case {
        const char* szField;
        size_t nOffset;
        int64_t nSent;
        std::string szWire;
        int64_t nRead;
    };
    // Too large a number is cut, not refused: 300 is 0x12C, and only 0x2C, or 44, goes out.
    // Reading then depends on the type: FF FF is -1 for sh but 65535 for wd. The offsets are the
    // sizes of the fields before: 1, 1, 2, 2, 4 and 4 bytes.
    const Case aCases[] = {
        {"c", 0, 0xFF, Bytes({0xFF}), 255},       // CHAR reads unsigned
        {"by", 1, 300, Bytes({0x2C}), 44},
        {"sh", 2, 0xFFFF, Bytes({0xFF, 0xFF}), -1},
        {"wd", 4, -1, Bytes({0xFF, 0xFF}), 65535},
        {"n", 6, -2, Bytes({0xFF, 0xFF, 0xFF, 0xFE}), -2},
        {"l", 10, 0x1234567890LL, Bytes({0x34, 0x56, 0x78, 0x90}), 0x34567890},
        {"dw", 14, 3000000000LL, Bytes({0xB2, 0xD0, 0x5E, 0x00}), 3000000000LL - 4294967296LL},  // DWORD reads signed
    };
    const std::string aszFields[] = {"c", "by", "sh", "wd", "n", "l", "dw"};
    for (const Case& c : aCases) {
        // Every other field is absent, so it goes out as 0.
        const std::string szBody = Encoded("MSG_NUMBERS", PeerValue::Record({{c.szField, c.nSent}}));
        EXPECT_EQ(szBody.substr(c.nOffset, c.szWire.size()), c.szWire) << c.szField;
        const PeerValue stRead = Decoded("MSG_NUMBERS", szBody);
        // The other fields must still read 0, which catches a number written too wide or at a
        // wrong offset.
        for (const std::string& szField : aszFields)
            EXPECT_EQ(stRead[szField].Num(), szField == c.szField ? c.nRead : 0) << c.szField << " " << szField;
    }
}

TEST_F(PeerCodecTest, CountsByDefineByReferAndAcrossMessages) {
    const PeerValue stRole = PeerValue::Record(
        {{"name", "ann"}, {"level", 7}, {"equip", PeerValue::Array({1, 2, 3, 4, 5, 6, 7, 8})}});
    // The refer before its count sees the count of the message before: none yet.
    const PeerValue stFirst = PeerValue::Record({{"num", 2}, {"roles", PeerValue::Array({stRole, stRole})},
                                                 {"title", Bytes({0x41, 0x00})}});
    const std::string szFirst = Encoded("MSG_ROLES", stFirst);
    // A codec remembers counts from one message to the next, so sender and receiver each need
    // their own, and both must see the messages in the same order.
    PeerCodec oOther(m_oProto);  // the receiving side, with counts of its own
    PeerValue stGot;
    ASSERT_EQ(oOther.Decode(TypeOf("MSG_ROLES"), szFirst, stGot), static_cast<int>(szFirst.size()));
    EXPECT_EQ(stGot, PeerValue::Record({{"num", 2}, {"roles", PeerValue::Array({stRole, stRole})},
                                        {"title", Bytes({0x41, 0x00})}}));
    // An array with no elements is left out of the decoded record altogether, not stored as an
    // empty one.
    EXPECT_FALSE(stGot.Has("tail"));
    EXPECT_FALSE(stGot.Has("none"));  // a define of 0: never on the wire

    // Now the tail has the two elements the last count gave; one role is an array of one.
    const PeerValue stSecond = PeerValue::Record(
        {{"tail", PeerValue::Array({9, 8})}, {"num", 1}, {"roles", PeerValue::Array({stRole})}, {"title", ""}});
    const std::string szSecond = Encoded("MSG_ROLES_AGAIN", stSecond);
    // The tail comes first on the wire, before the count of its own message. Its length is
    // therefore the 2 of the message before, and the 1 that follows is the new num.
    EXPECT_EQ(szSecond.substr(0, 3), Bytes({9, 8, 1}));
    // The same value is decoded into again. The comparison below then also shows that nothing of
    // the first message stays in it.
    ASSERT_EQ(oOther.Decode(TypeOf("MSG_ROLES_AGAIN"), szSecond, stGot), static_cast<int>(szSecond.size()));
    EXPECT_EQ(stGot, stSecond);
    EXPECT_EQ(stGot["roles"][0]["equip"][7].Num(), 8);  // 0-based
}

TEST_F(PeerCodecTest, BodiesThatDoNotHoldTheirRecordFail) {
    // The bodies end at successive points of the record. The last one promises 5 string bytes but
    // holds 2, so a count has to be checked against what is left before it is used.
    const std::string aszBodies[] = {
        "",                                    // no bytes for a
        Bytes({1, 2}),                         // b cut short
        Bytes({1, 2, 3, 0}),                   // string count cut short
        Bytes({1, 2, 3, 0, 5, 'h', 'i'}),      // string runs past the body
    };
    for (const std::string& szBody : aszBodies) {
        PeerValue stValue;
        EXPECT_EQ(m_oCodec.Decode(TypeOf("MSG_SMALL"), szBody, stValue), -1) << szBody.size();
    }
    PeerValue stValue;  // trailing bytes: the record is read, the rest is left
    // The 5 bytes read are one for a, two for b and two for the empty string's count. A caller
    // that wants no trailing bytes has to compare the result with the body's size itself.
    EXPECT_EQ(m_oCodec.Decode(TypeOf("MSG_SMALL"), Bytes({1, 2, 3, 0, 0, 'x'}), stValue), 5);
}

TEST_F(PeerCodecTest, WrongKindsAndOversizedBodiesDoNotEncode) {
    // The long title is over the limit on its own: its two count bytes and 65,534 letters make
    // 65,536.
    const PeerValue aBad[] = {
        PeerValue::Record({{"num", 1}, {"roles", 5}}),                           // array field not an array
        PeerValue::Record({{"num", 1}, {"roles", PeerValue::Array({"x"})}}),     // element not a record
        PeerValue::Record({{"title", std::string(65534, 'a')}}),                 // past 65,535 in all
        PeerValue::Array({1}),                                                   // not a record
    };
    for (const PeerValue& stValue : aBad) {
        std::string szBody;
        EXPECT_FALSE(m_oCodec.Encode(TypeOf("MSG_ROLES"), stValue, szBody)) << stValue.ToText();
    }
}

}  // namespace

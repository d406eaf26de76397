// The encoder: Lua tables to scrambled messages in the send queue, the
// wire forms of every code, counts and refers, and every refusal leaving
// the queue as it was.
#include <cstring>
#include <string>

#include "CodecStage.h"

namespace {

using Bytes = std::string;

// Queued gives the raw bytes of the send queue and SentBody a body with the scrambling undone, so
// the bodies expected through SentBody are in plain wire order.
class CodecWrite : public xtest::CodecStage {
protected:
    struct Case {
        const char* szTable;
        Bytes body;
    };
    // Each table sent alone as message `msg` gives its body.
    void ExpectBodies(const char* msg, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.szTable);
            // Without this reset the cases would pile up in the queue one behind another.
            m_pProto->m_wSendLen = 0;
            Run(std::string("lua_XSendMessage(") + msg + ", " + c.szTable + ")");
            EXPECT_EQ(SentBody(), c.body);
        }
    }
};

// Nest(k): the innermost record {v = 7} inside k records.
const char* const kNest = "function Nest(k) local t = {v = 7} for i = 1, k do t = {d = t} end return t end";

TEST(XSimpleEncrypt, NegatesAndReversesGroupsOfFourAndUndoesItself) {
    char bytes[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(XSimpleEncrypt(bytes, 6), bytes);
    // 1, 2, 3, 4 become FC FD FE FF: each byte is negated and the four are reversed. The last two
    // do not fill a group, so they are negated to FB FA but keep their order.
    EXPECT_EQ(Bytes(bytes, 6), Bytes("\xFC\xFD\xFE\xFF\xFB\xFA", 6));
    XSimpleEncrypt(bytes, 6);
    EXPECT_EQ(Bytes(bytes, 6), Bytes("\x01\x02\x03\x04\x05\x06", 6));
    XSimpleEncrypt(bytes, 0);
    XSimpleEncrypt(bytes, -3);
    EXPECT_EQ(Bytes(bytes, 6), Bytes("\x01\x02\x03\x04\x05\x06", 6));
}

TEST_F(CodecWrite, ARecordGoesOutScrambledBehindItsHeader) {
    Run("lua_XSendMessage(MSG_GOLD, {a = 1, b = 0x0203, s = 'hi'})");
    char header[XNetHeader::kSize];
    XNetHeader::Write(header, 7, 2);
    // The group 01 02 03 00 becomes 00 FD FE FF and the tail 02 68 69 becomes FE 98 97. The header
    // in front is not scrambled.
    EXPECT_EQ(Queued(), Bytes(header, 8) + Bytes("\x00\xFD\xFE\xFF\xFE\x98\x97", 7));
    EXPECT_EQ(SentBody(), Bytes("\x01\x02\x03\x00\x02hi", 7));
}

TEST_F(CodecWrite, AnEmptyBodyIsTheHeaderAloneWithTheConstantAndMaskAsCheckWord) {
    Run("lua_XSendMessage(MSG_EMPTY, {})");
    ASSERT_EQ(m_pProto->m_wSendLen, XNetHeader::kSize);
    EXPECT_EQ(XNetHeader::CheckOf(m_pProto->m_szSendBuf), XNetHeader::kCheckXor & XNetHeader::kCheckMask);
    EXPECT_EQ(XNetHeader::BodyLenOf(m_pProto->m_szSendBuf), 0);
}

TEST_F(CodecWrite, TextsStopAtTheirFirstZeroAndWideTextsAtTheirFirstZeroUnit) {
    // The length counts bytes, so two units give 4. In the second case the lone B is half a unit
    // and is dropped; in the third the zero unit after A ends the text. A field left out goes as
    // an empty text.
    ExpectBodies("MSG_WIDE", {
        {"{w = 'A\\0B\\0'}", Bytes("\x00\x04\x41\x00\x42\x00", 6)},
        {"{w = 'A\\0B'}", Bytes("\x00\x02\x41\x00", 4)},
        {"{w = 'A\\0\\0\\0B\\0'}", Bytes("\x00\x02\x41\x00", 4)},
        {"{}", Bytes("\x00\x00", 2)},
    });
    ExpectBodies("MSG_GOLD", {{"{s = 'a\\0b'}", Bytes("\x00\x00\x00\x00\x01\x61", 6)}});
}

TEST_F(CodecWrite, TextsLongerThanTheirBufferAreCut) {
    Run("lua_XSendMessage(MSG_GOLD, {s = string.rep('x', 5000)})");
    const Bytes body = SentBody();
    // One byte of a, two of b, two of length, then the 1,024 bytes kept of 5,000. The length field
    // must carry the cut size, 04 00, or the receiver would read past the text.
    ASSERT_EQ(body.size(), 3u + 2u + 1024u);
    EXPECT_EQ(body.substr(3, 2), Bytes("\x04\x00", 2));
}

TEST_F(CodecWrite, NumbersKeepTheirLowBitsAndOnlyValuesBeyond64BitsAreClamped) {
    // 263 leaves 07, 70000 is 0x11170 and leaves 11 70, and 2^40 + 5 leaves 5. 1e30 is clamped to
    // the largest 64-bit value, whose low half is FF FF FF FF, and -1e30 to the smallest, whose
    // low half is zero. NaN gives 0, the text '9' is taken as a number, 'x' as 0, and 2.9 loses
    // its fraction.
    ExpectBodies("MSG_NUMS", {
        {"{c = -1, by = 256 + 7, sh = 70000, w = -1, i = 2^40 + 5, l = -2, dw = 3000000000}",
         Bytes("\xFF\x07\x11\x70\xFF\xFF\x00\x00\x00\x05\xFF\xFF\xFF\xFE\xB2\xD0\x5E\x00", 18)},
        {"{i = 1e30, l = -1e30, dw = 0/0}", Bytes("\x00\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00\x00\x00", 18)},
        {"{c = 'x', by = '9', w = 2.9}", Bytes("\x00\x09\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18)},
    });
}

TEST_F(CodecWrite, ArraysAreReadFromKeyZeroUpAndAReferGivesTheirCount) {
    // vals[2] stays behind because n = 2 ends the array, and the t that the second pair lacks goes
    // out as an empty text, 00 00.
    Run("lua_XSendMessage(MSG_ARR, {n = 2, vals = {[0] = 0x0102, [1] = 0x0304, [2] = 9},"
        " pair = {[0] = {x = 1, t = 'a'}, [1] = {x = 2}}, one = {x = 9, t = 'z'}})");
    EXPECT_EQ(SentBody(), Bytes("\x02\x01\x02\x03\x04\x01\x00\x01\x61\x02\x00\x00\x09\x00\x01\x7A", 16));
    m_pProto->m_wSendLen = 0;
    Run("lua_XSendMessage(MSG_ARR, {n = 0, pair = {[0] = {}, {}}, one = {}})");
    EXPECT_EQ(SentBody(), Bytes("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10));
}

// A count item behind the items that refer to it gives them the last
// message's value.
TEST_F(CodecWrite, AReferToALaterItemTakesItsValueFromTheMessageBefore) {
    // The count is still 0 when vals is written, so cnt alone goes out. The next call writes two
    // vals by the remembered 2 and then its own 0, so the result of a send depends on the one
    // before it.
    Run("lua_XSendMessage(MSG_LATE, {cnt = 2, vals = {[0] = 5, 6}})");
    EXPECT_EQ(SentBody(), Bytes("\x02", 1));
    m_pProto->m_wSendLen = 0;
    Run("lua_XSendMessage(MSG_LATE, {cnt = 0, vals = {[0] = 7, 8}})");
    EXPECT_EQ(SentBody(), Bytes("\x07\x08\x00", 3));
}

TEST_F(CodecWrite, EveryRefusalIsLoggedAndQueuesNothing) {
    // -1 becomes 65535 in the 16-bit id before the range check. With pair = {[0] = {}} the record
    // at key 1 is nil and fails as a Pair, and Nest(32) is 33 records, one over the cap.
    const struct {
        const char* szCall;
        const char* szLog;
    } cases[] = {
        {"lua_XSendMessage(MSG_GOLD)", "[XProtocol::WriteToBuf] param must be 2!"},
        {"lua_XSendMessage(MSG_GOLD, {}, 1)", "[XProtocol::WriteToBuf] param must be 2!"},
        {"lua_XSendMessage(4096, {})", "[XProtocol::WriteToBuf] Protocol 4096 must be less than 4096!"},
        {"lua_XSendMessage(-1, {})", "[XProtocol::WriteToBuf] Protocol 65535 must be less than 4096!"},
        {"lua_XSendMessage(99, {})", "[XProtocol::WriteToBuf] Protocol 99 is not exist!"},
        {"lua_XSendMessage(MSG_GOLD, 5)", "[XPParse::WriteToBuf] Write Gold is not a table!"},
        {"lua_XSendMessage(MSG_ARR, {n = 1, vals = 5})", "[XPValue::WriteToBuf] Write vals is not a table!"},
        {"lua_XSendMessage(MSG_ARR, {pair = 'x'})", "[XPValue::WriteToBuf] Write pair is not a table!"},
        {"lua_XSendMessage(MSG_ARR, {pair = {[0] = {}, {}}, one = 7})", "[XPParse::WriteToBuf] Write Pair is not a table!"},
        {"lua_XSendMessage(MSG_ARR, {pair = {[0] = {}}, one = {}})", "[XPParse::WriteToBuf] Write Pair is not a table!"},
        {"lua_XSendMessage(MSG_DEEP33, Nest(32))", "[XPParse::WriteToBuf] D33 nesting over 32 levels!"},
    };
    Run(kNest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCall);
        m_oLog.clear();
        Run(c.szCall);
        EXPECT_EQ(m_pProto->m_wSendLen, 0);
        EXPECT_TRUE(m_oLog.contains(c.szLog));
    }
    // Each level adds its own line: the value names the cause, the type gives the position counted
    // from 0 (n is 0, vals is 1), and the protocol gives the message id.
    m_oLog.clear();
    Run("lua_XSendMessage(MSG_ARR, {n = 1, vals = 5})");
    EXPECT_TRUE(m_oLog.contains("[XPParse::WriteToBuf] Write Arr value 1 error!"));
    EXPECT_TRUE(m_oLog.contains("[XProtocol::WriteToBuf] Protocol 5 error!"));
}

TEST_F(CodecWrite, RecordsNestUpToTheCap) {
    Run(kNest);
    // Nest(31) is 32 records with the innermost. Records add no bytes of their own, so the body is
    // v alone.
    Run("lua_XSendMessage(MSG_DEEP32, Nest(31))");
    EXPECT_EQ(SentBody(), Bytes("\x07", 1));
}

// m_wSendLen is 16 bits: a queue of 65,536 bytes would read as empty.
TEST_F(CodecWrite, AMessageThatWouldFillTheQueueTo65536BytesIsRefused) {
    // Gold behind 65,520 bytes ends at 65,535, the highest length the field can hold; behind
    // 65,521 it would end at 65,536 and wrap to 0.
    const struct {
        uint16_t wQueued;
        uint16_t wAfter;
    } cases[] = {
        {65536 - 15 - 1, 65535},  // Gold is 15 bytes
        {65536 - 15, 65536 - 15},
        {65530, 65530},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wQueued);
        m_pProto->m_wSendLen = c.wQueued;
        Run("lua_XSendMessage(MSG_GOLD, {a = 1, b = 0x0203, s = 'hi'})");
        EXPECT_EQ(m_pProto->m_wSendLen, c.wAfter);
    }
    m_pProto->m_wSendLen = 65530;
    // Even a bare header does not fit: 65,530 + 8 is 65,538, which would wrap to 2.
    Run("lua_XSendMessage(MSG_EMPTY, {})");
    EXPECT_EQ(m_pProto->m_wSendLen, 65530);
}

TEST_F(CodecWrite, AnEncodedBodyIsQueuedScrambledUnlessItCannotFit) {
    char body[] = {1, 2, 3, 4, 5, 6};
    // The result is the queued size with the header, 6 + 8. Refusals give -1, also when the queue
    // would come to exactly 65,536 bytes.
    EXPECT_EQ(m_pProto->XSendMessage(2, body, 6), 14);
    EXPECT_EQ(SentBody(), Bytes("\x01\x02\x03\x04\x05\x06", 6));
    EXPECT_EQ(m_pProto->XSendMessage(4096, body, 6), -1);
    EXPECT_TRUE(m_oLog.contains("[XProtocol::XSendMessage] Protocol 4096 must be less than 4096!"));
    m_pProto->m_wSendLen = 65536 - 14;
    EXPECT_EQ(m_pProto->XSendMessage(2, body, 6), -1);
    EXPECT_TRUE(m_oLog.contains("[XProtocol::XSendMessage] Protocol 2 buff overflow!"));
    EXPECT_EQ(m_pProto->m_wSendLen, 65536 - 14);
}

TEST_F(CodecWrite, NothingIsSentOrReadBeforeTheLoad) {
    XProtocol proto;
    // WriteToBuf takes its arguments from the Lua stack, the id below the table. It is called
    // directly here, so the test clears the stack itself afterwards.
    lua_pushnumber(m_pLua, 2);
    lua_newtable(m_pLua);
    EXPECT_EQ(proto.WriteToBuf(m_pLua), 0);
    lua_settop(m_pLua, 0);
    EXPECT_TRUE(m_oLog.contains("[ - ERROR - ]XProtocol::WriteToBuf init type is 0!"));
    EXPECT_EQ(proto.XSendMessage(2, nullptr, 0), 0);
    EXPECT_TRUE(m_oLog.contains("[ - ERROR - ]XProtocol::XSendMessage init type is 0!"));
    EXPECT_EQ(proto.m_wSendLen, 0);
    // This protocol is loaded, so a bad call gives -1; the 0 above stands for a description not
    // yet loaded.
    EXPECT_EQ(m_pProto->WriteToBuf(nullptr), -1);
    EXPECT_TRUE(m_oLog.contains("[XProtocol::WriteToBuf] lua_State is null!"));
}

}  // namespace

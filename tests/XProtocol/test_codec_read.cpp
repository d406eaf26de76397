// The decoder: a received frame's header checks, its body into a Lua table
// handed to the type's handler on its own thread, the wire forms of every
// code, and each fault skipping precisely its message.
#include <string>

#include "CodecStage.h"
#include "XNet/XPParse.h"

namespace {

using Bytes = std::string;

// Nest(k): the innermost record {v = 7} inside k records.
const char* const kNest = "function Nest(k) local t = {v = 7} for i = 1, k do t = {d = t} end return t end";

// Receive returns how many bytes it consumed, the 8 header bytes plus the declared body length; 0
// leaves the bytes waiting for more and -1 rejects them. The handlers leave their table in the Lua
// globals tRecv and nRecv, which Eval reads back as text.
class CodecRead : public xtest::CodecStage {
protected:
    XPParse* TypeOf(uint16_t id) { return m_pProto->m_apParse[id]; }
};

TEST_F(CodecRead, AWholeMessageReachesItsHandlerAsATable) {
    // Numbers are big-endian and a text follows its two-byte length: 01 is a, 02 03 is b = 515, 00
    // 02 announces the two bytes of s. With the header that makes 7 + 8 = 15.
    const Bytes frame = Frame(2, Bytes("\x01\x02\x03\x00\x02hi", 7));
    EXPECT_EQ(Receive(frame), 15);
    EXPECT_EQ(Eval("tRecv.a") + " " + Eval("tRecv.b") + " " + Eval("tRecv.s"), "1 515 hi");
    EXPECT_TRUE(m_oLog.contains("[NetRecv] Msg[2]:Gold Len:15 BuffLen:15"));
    ASSERT_NE(TypeOf(2)->m_pLuaThread, nullptr);
    EXPECT_EQ(lua_gettop(TypeOf(2)->m_pLuaThread), 0);
    EXPECT_EQ(lua_gettop(m_pLua), 0);
}

TEST_F(CodecRead, TheHeaderDecidesBetweenWaitingFailingAndSkipping) {
    const Bytes gold = Frame(2, Bytes("\x01\x02\x03\x00\x02hi", 7));
    Bytes badCheck = gold;
    badCheck[0] = char(badCheck[0] ^ 1);
    // 7 bytes are less than a header and 14 are one short of the whole frame, so both must wait
    // without reaching the handler.
    EXPECT_EQ(Receive(gold.substr(0, 7)), 0);
    EXPECT_EQ(Receive(gold.substr(0, 14)), 0);
    EXPECT_EQ(Receive(badCheck), -1);
    EXPECT_EQ(Eval("nRecv"), "nil");
    // Of the 26 bytes offered, just the unknown message's 8 + 3 are consumed. The Gold frame
    // behind it is left for the next call, so nRecv is still nil.
    EXPECT_EQ(Receive(Frame(99, "abc") + gold), 11);
    EXPECT_TRUE(m_oLog.contains("[XProtocol::ReadFromBuf] Protocol 99 is not exist!"));
    EXPECT_TRUE(m_oLog.contains("[ ! - UNDEF MSG - ! ][NetRecv] Msg[99]:Len:3 BuffLen:26"));
    EXPECT_EQ(Receive(Frame(4096, "")), 8);
    EXPECT_TRUE(m_oLog.contains("[XProtocol::ReadFromBuf] Protocol 4096 must be less than 4096!"));
    EXPECT_EQ(Eval("nRecv"), "nil");
}

TEST_F(CodecRead, NumbersComeOutWithTheirSignednessAndDwordIsSigned) {
    // The bytes split as 1, 1, 2, 2, 4, 4 and 4, in the order of the names below. FF in c comes
    // out as 255, while 80 00 00 00 in dw comes out negative.
    const Bytes body("\xFF\xFE\xFF\xFF\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE\x80\x00\x00\x00", 18);
    EXPECT_EQ(Receive(Frame(4, body)), 26);
    const char* const fields[] = {"c", "by", "sh", "w", "i", "l", "dw"};
    const char* const values[] = {"255", "254", "-1", "65534", "-1", "-2", "-2147483648"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Eval(std::string("tRecv.") + fields[i]), values[i]) << fields[i];
}

TEST_F(CodecRead, TextsStopAtAZeroByteAndWideTextsGainTwoZeroBytes) {
    // All three bytes of the text are consumed, though Lua gets just the first. The letters are
    // written as \x61 and \x62 because a plain a or b would be taken as a further digit of the hex
    // escape before it.
    EXPECT_EQ(Receive(Frame(2, Bytes("\x01\x00\x02\x00\x03\x61\x00\x62", 8))), 16);
    EXPECT_EQ(Eval("tRecv.s") + "|" + Eval("#tRecv.s"), "a|1");
    EXPECT_EQ(Receive(Frame(3, Bytes("\x00\x04\x41\x00\x42\x00", 6))), 14);
    EXPECT_EQ(Eval("tRecv.w == 'A\\0B\\0\\0\\0'"), "true");
}

TEST_F(CodecRead, ArraysAreKeyedFromZeroAndACountOfZeroLeavesTheKeyOut) {
    // n = 2 sizes vals alone; pair has two records whatever n says. The body splits as 02, then 01
    // 02 and 03 04, then the records 01 00 01 61, 02 00 00 and 09 00 01 7A.
    EXPECT_EQ(Receive(Frame(5, Bytes("\x02\x01\x02\x03\x04\x01\x00\x01\x61\x02\x00\x00\x09\x00\x01\x7A", 16))), 24);
    EXPECT_EQ(Eval("tRecv.vals[0]") + " " + Eval("tRecv.vals[1]") + " " + Eval("tRecv.vals[2]"), "258 772 nil");
    EXPECT_EQ(Eval("tRecv.pair[0].t") + " " + Eval("tRecv.pair[1].x") + " " + Eval("tRecv.one.t"), "a 2 z");
    EXPECT_EQ(Receive(Frame(5, Bytes("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10))), 18);
    EXPECT_EQ(Eval("tRecv.vals"), "nil");
    EXPECT_EQ(Receive(Frame(5, Bytes("\x01\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12))), 20);
    EXPECT_EQ(Eval("tRecv.vals[0]") + " " + Eval("tRecv.vals[1]"), "5 nil");
}

TEST_F(CodecRead, TrailingBytesReachTheHandlerAndAreStillAReadError) {
    // Gold needs 7 of the 8 body bytes. The handler has already run when the surplus is reported,
    // and all 16 bytes are consumed so that the next message starts at its own header.
    EXPECT_EQ(Receive(Frame(2, Bytes("\x01\x02\x03\x00\x02hi!", 8))), 16);
    EXPECT_EQ(Eval("nRecv") + " " + Eval("tRecv.s"), "1 hi");
    EXPECT_TRUE(m_oLog.contains("[XProtocol::ReadFromBuf] Protocol 2 read error!"));
    EXPECT_TRUE(m_oLog.contains("[ ! - UNDEF MSG - ! ][NetRecv] Msg[2]:Len:8 BuffLen:16"));
}

// Each fault skips its message by its declared length, the handler unseen
// and every stack as it was.
TEST_F(CodecRead, ABodyThatDoesNotDecodeIsSkippedWithoutItsHandler) {
    Run(kNest);
    // The first Gold body announces 5 text bytes and has 2. For type 13 a count of 200 runs out
    // after three elements, while 100,000 and 4,294,967,295 are refused as counts.
    const struct {
        uint16_t wID;
        Bytes body;
        const char* szLog;
    } cases[] = {
        {2, Bytes("\x01\x02\x03\x00\x05hi", 7), "[XPValue::ReadFromBuf] Read s string len error!"},
        {2, Bytes("\x01\x02\x03\x00", 4), "[XPValue::ReadFromBuf] Read s string len error!"},
        {2, Bytes("\x01\x02", 2), "[XPValue::ReadFromBuf] Read b type 5 error!"},
        {2, Bytes(), "[XPValue::ReadFromBuf] Read a data read 0 is more than len 0!"},
        {3, Bytes("\x00\x04\x41", 3), "[XPValue::ReadFromBuf] Read w wstring len error!"},
        {13, Bytes("\x00\x00\x00\xC8\x01\x02\x03", 7), "[XPValue::ReadFromBuf] Read vals data read 3 is more than len 3!"},
        {13, Bytes("\x00\x01\x86\xA0\x01", 5), "[XPValue::ReadFromBuf] Read vals array num error!"},
        {13, Bytes("\xFF\xFF\xFF\xFF\x01", 5), "[XPValue::ReadFromBuf] Read vals array num error!"},
        {7, Bytes("\x07", 1), "[XPParse::ReadFromBuf] D33 nesting over 32 levels!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szLog);
        m_oLog.clear();
        EXPECT_EQ(Receive(Frame(c.wID, c.body)), int(c.body.size()) + 8);
        EXPECT_TRUE(m_oLog.contains(c.szLog));
        EXPECT_TRUE(m_oLog.contains("read error!"));
        EXPECT_EQ(Eval("nRecv"), "nil");
        EXPECT_EQ(lua_gettop(m_pLua), 0);
        lua_State* thread = TypeOf(c.wID)->m_pLuaThread;
        EXPECT_EQ(thread ? lua_gettop(thread) : 0, 0);
    }
    // The same one-byte body decodes when the nesting stays within 32 levels, so the refusal of
    // type 7 comes from its depth and not from the byte.
    EXPECT_EQ(Receive(Frame(8, Bytes("\x07", 1))), 9);
    EXPECT_EQ(Eval("tRecv.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.d.v"), "7");
}

TEST_F(CodecRead, AHandlerFileIsReadOnceWhateverItCameTo) {
    const struct {
        uint16_t wID;
        const char* szFirst;
    } cases[] = {
        {10, "[XPParse::ReadFromBuf] createWithContentsOfFile Update/Script/Codec/NoFile.lua error!"},
        {11, "[XPParse::ReadFromBuf] Read Broken load lua Update/Script/Codec/Broken.lua error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szFirst);
        m_oLog.clear();
        EXPECT_EQ(Receive(Frame(c.wID, "\x01")), 9);
        EXPECT_TRUE(m_oLog.contains(c.szFirst));
        // Clearing the log separates the two frames: the second must not try the file again, yet
        // it still looks for the handler function, logs that there is none and consumes its 9
        // bytes.
        m_oLog.clear();
        EXPECT_EQ(Receive(Frame(c.wID, "\x01")), 9);
        EXPECT_FALSE(m_oLog.contains(c.szFirst));
        EXPECT_TRUE(m_oLog.contains("does not represent a lua function"));
        EXPECT_TRUE(m_oLog.contains("find func OnRecv_"));
        EXPECT_EQ(lua_gettop(TypeOf(c.wID)->m_pLuaThread), 0);
    }
}

TEST_F(CodecRead, AHandlerThatRaisesIsLoggedAndItsStackRestored) {
    // The second frame shows that the type's thread is still usable after an error. Both calls are
    // counted, so the handler ran each time before it raised.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Receive(Frame(12, "\x01")), 9);
    EXPECT_EQ(Eval("nRecv"), "2");
    EXPECT_TRUE(m_oLog.contains("handler failed"));
    EXPECT_TRUE(m_oLog.contains("[XPParse::ReadFromBuf] Read Raises do func error!"));
    EXPECT_EQ(lua_gettop(TypeOf(12)->m_pLuaThread), 0);
}

TEST_F(CodecRead, TheFirstQueuedMessageCanBeReadBackAsIfItHadComeIn) {
    Run("lua_XSendMessage(MSG_EMPTY, {}) lua_XSendMessage(MSG_GOLD, {})");
    const Bytes queued = Queued();
    // Two messages are queued but nRecv ends at 1, so just the first is read. The queue must come
    // back byte for byte, because its messages are still due to be sent.
    m_pProto->TestMessageVaild();
    EXPECT_EQ(Eval("nRecv"), "1");
    EXPECT_EQ(Queued(), queued);
}

TEST_F(CodecRead, NothingIsReadBeforeTheLoad) {
    XProtocol proto;
    Bytes frame = Frame(2, "");
    EXPECT_EQ(proto.ReadFromBuf(&frame[0], 8), 0);
    EXPECT_TRUE(m_oLog.contains("[ - ERROR - ]XProtocol::ReadFromBuf init type is 0!"));
}

}  // namespace

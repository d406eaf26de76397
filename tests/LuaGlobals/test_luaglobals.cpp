// The script global functions, driven from Lua on a plain state: each row runs
// one chunk and checks its results and the log lines it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <string>

#include "Game/XLuaGlobals.h"
#include "Game/XScriptStores.h"
#include "XBase/XDebugLog.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XNet/XOffLine.h"
#include "XRender/XLoader/XImage.h"
#include "XRender/XScrSprite.h"
#include "XUI/XShowUILine.h"
#include "platform/ScriptedRandom.h"
#include "support/LogCapture.h"

namespace {

// Runs small Lua chunks against the registered script functions and compares both what they return
// and what they log. RunRows takes a table of Row entries in order, Run compiles and calls each
// chunk, Render turns its results into text, and the log capture supplies the lines written. The
// rows of a table share one Lua state and the static script stores, so a later row can depend on
// what an earlier one set. The fixture opens a new state and resets the stores for each test,
// while several other globals are put back by hand. The registration test works on a state of its
// own.
struct Row {
    const char* chunk;
    // Empty when the chunk returns no value at all; a returned nil reads nil, and an empty string
    // reads as two quotes.
    const char* result;  // the results, ", "-separated; strings with bytes outside ASCII as \xHH
    const char* log;     // the lines written, "|"-separated
};

class LuaGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stores are static and outlive a Lua state, so without this the bits marked by an
        // earlier test would still be set.
        XScriptStores::Reset();
        L = luaL_newstate();
        luaL_openlibs(L);
        // A failure here skips the test body, but TearDown still runs and closes the state.
        ASSERT_EQ(XLuaGlobals::Register(L, "MI 9"), 1);
    }
    void TearDown() override { lua_close(L); }

    // Goes by the value's real type, so the number 5 gives 5 and the string '5' gives "5" with its
    // quotes.
    static std::string Render(lua_State* L, int index) {
        switch (lua_type(L, index)) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER:
            // The cast drops a fraction: 3.5 would read as 3, so a row cannot tell the two apart.
            return std::to_string(static_cast<long long>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t len = 0;
            // The length comes from Lua because converted texts hold zero bytes, and a C string
            // would end at the first of them.
            const char* text = lua_tolstring(L, index, &len);
            std::string out = "\"";
            for (size_t i = 0; i < len; ++i) {
                // Where char is signed, a byte such as 0xB0 would otherwise widen to a negative
                // int and print as FFFFFFB0.
                const unsigned char c = static_cast<unsigned char>(text[i]);
                char hex[8];
                std::snprintf(hex, sizeof(hex), "\\x%02X", c);
                out += (c >= 0x20 && c < 0x7F) ? std::string(1, char(c)) : std::string(hex);
            }
            return out + "\"";
        }
        default:
            return lua_typename(L, lua_type(L, index));
        }
    }

    // Runs one chunk; its results rendered, or the Lua error.
    std::string Run(const char* chunk) {
        const int top = lua_gettop(L);
        // A chunk that does not compile leaves its message on the stack and is not called.
        // LUA_MULTRET keeps however many results the call gives.
        if (luaL_loadstring(L, chunk) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            // Copied before the stack is cut back, since the text belongs to Lua.
            std::string error = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, top);
            return error;
        }
        std::string out;
        // The results lie above the old top. Render never gives an empty text, so out is empty
        // only before the first result.
        for (int i = top + 1; i <= lua_gettop(L); ++i) out += (out.empty() ? "" : ", ") + Render(L, i);
        lua_settop(L, top);
        return out;
    }

    void RunRows(const Row* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // Each row answers only for its own lines; leftovers of the row before would fail the
            // comparison.
            m_log.clear();
            EXPECT_EQ(Run(rows[i].chunk), rows[i].result) << rows[i].chunk;
            std::string lines;
            for (const std::string& line : m_log.lines()) lines += (lines.empty() ? "" : "|") + line;
            EXPECT_EQ(lines, rows[i].log) << rows[i].chunk;
        }
    }

    lua_State* L = nullptr;
    xtest::LogCapture m_log;
};

TEST_F(LuaGlobalsTest, GlobalValues) {
    const std::string expected = std::to_string(SCR_W) + ", " + std::to_string(SCR_H) + ", 30, \"MI 9\"";
    EXPECT_EQ(Run("return SCR_W, SCR_H, FPS, Device"), expected);
}

TEST_F(LuaGlobalsTest, ArithmeticAndSwitches) {
    // The row for GetResVersion expects 1.203.405, which is this number cut every four decimal
    // digits (1, 0203, 0405) with the leading zeros dropped.
    g_dwResVersion = 102030405u;
    // A value other than 0 and 1 shows that IsOffLine hands back the byte itself and not a
    // boolean.
    g_byOffLine = 238;
    // Division cuts toward zero (-7 / 2 is -3), gives 0 for a zero divisor, and keeps -2147483648
    // / -1 at -2147483648 because the positive result does not fit 32 bits. Arguments are cut to
    // int first: 7.9 counts as 7, and 1e12 stops at 2147483647. XLog treats percent signs as plain
    // text and writes its line twice.
    const Row rows[] = {
        {"return NewName(1, 2, 3)", "", ""},
        {"return DivideExactly(-7, 2)", "-3", ""},
        {"return DivideExactly(5, 0)", "0", ""},
        {"return DivideExactly(-2147483648, -1)", "-2147483648", ""},
        {"return DivideExactly(9, -1)", "-9", ""},
        {"return DivideExactly(7.9, 2)", "3", ""},
        {"return DivideExactly(1e12, 1)", "2147483647", ""},
        {"return DivideExactly(7)", "", "[DivideExactly] lua param must be 2 !"},
        {"return GetRandomWithNum(0)", "0", ""},
        {"return GetRandomWithNum(1), GetRandomWithNum(-1)", "0, 0", ""},
        {"return GetRandomWithNum()", "", "[GetRandomWithNum] lua param must be 1 !"},
        {"return IsOffLine()", "238", ""},
        {"return GetResVersion()", "\"1.203.405\"", ""},
        {"return XLog('100%s %d done')", "", "100%s %d done|100%s %d done"},
        {"return XLog('')", "", ""},
        {"return XLog('a', 'b')", "", ""},
        {"return XLog(5)", "", ""},
        {"return OpenBloom(1)", "", "[OpenBloom] lua param must be 2!"},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
    // RunRows uses EXPECT, so these resets are reached even when a row fails.
    g_byOffLine = 0;
    g_dwResVersion = 0;
}

TEST_F(LuaGlobalsTest, SwitchesToggleTheirGlobals) {
    // The start values decide which messages the rows expect, so the test works from either
    // position of the switch.
    const uint8_t rgb = g_byRGBA4444.load();
    const uint8_t line = g_ShowUILine;
    const Row rows[] = {
        {"return ChangeRGBState()", "", rgb ? "ChangeRGBState 0" : "ChangeRGBState 255"},
        {"return ChangeRGBState()", "", rgb ? "ChangeRGBState 255" : "ChangeRGBState 0"},
        {"ShowUILine()", "", ""},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
    // Two calls bring the switch back, provided it started at 0 or 255, the two values it moves
    // between.
    EXPECT_EQ(g_byRGBA4444.load(), rgb);
    EXPECT_EQ(g_ShowUILine, line ? 0 : 255);
    Run("ShowUILine()");
    EXPECT_EQ(g_ShowUILine, line);

    // The parameter is kept as a byte: 300 - 256 = 44.
    Run("OpenBloom(1, 300)");
    EXPECT_EQ(XScrSprite::m_byShaderType, 1);
    EXPECT_EQ(XScrSprite::m_byShaderParam, 44);
    // Type 0 clears the parameter as well: 5 is passed and 0 is stored.
    Run("OpenBloom(0, 5)");
    EXPECT_EQ(XScrSprite::m_byShaderType, 0);
    EXPECT_EQ(XScrSprite::m_byShaderParam, 0);
}

TEST_F(LuaGlobalsTest, DebugInfoStepsTheOverlayModes) {
    // Expects the mode to be 0 at the start; the fourth call wraps from 3 to 0 and so leaves it as
    // it was found.
    for (uint8_t mode : {1, 2, 3, 0}) {
        Run("DebugInfo()");
        EXPECT_EQ(XDebugLog::m_byShowDebug.load(), mode);
    }
}

TEST_F(LuaGlobalsTest, RandomZeroDrawsNothing) {
    srand48(7);
    const long first = lrand48();
    // The same seed repeats the same sequence, so if the call with 0 drew a number, the next
    // lrand48 would return the second one and not first.
    srand48(7);
    Run("GetRandomWithNum(0)");
    EXPECT_EQ(lrand48(), first);
    srand48(7);
    // A negative range works by its size: the result is the draw modulo 1000 and is not negative.
    EXPECT_EQ(Run("return GetRandomWithNum(-1000)"), std::to_string(first % 1000));
}

TEST_F(LuaGlobalsTest, RandomDrawsOnceFromTheRandomSource) {
    // One scripted number for each call with a nonzero range: 1237 % 10 = 7, then 99 % 10 = 9.
    plat::ScriptedRandom script{1237, 99};
    plat::ScopedRandom scope(script);
    EXPECT_EQ(Run("return GetRandomWithNum(10)"), "7");
    EXPECT_EQ(Run("return GetRandomWithNum(-10)"), "9");
    Run("GetRandomWithNum(0)");
    // The call with 0 came last and took no draw, so the count stays at 2.
    EXPECT_EQ(script.drawCount(), 2u);
}

TEST_F(LuaGlobalsTest, TextConversion) {
    // One character runs through these rows: U+554A is E5 95 8A in UTF-8 (229, 149, 138 in Lua's
    // decimal escapes), B0 A1 in GB2312, and the bytes 4A 55 in UTF-16LE, which read as JU.
    // Utf8ToUniCode puts a zero unit after a text that is not empty. nil counts as an empty text,
    // and an odd last byte is left out, as with JUA.
    const Row rows[] = {
        {"return Utf8ToUniCode('A')", "\"A\\x00\\x00\\x00\"", ""},
        {"return Utf8ToUniCode(''), Utf8ToUniCode(nil)", "\"\", \"\"", ""},
        {"return Utf8ToUniCode('\\229\\149\\138')", "\"JU\\x00\\x00\"", ""},
        {"return Utf8ToUniCode()", "", "<-- ERROR -->[lua_XUTF8_TO_UNICODE] param must be 1!"},
        {"return Utf8ToGB2312('\\229\\149\\138'), Utf8ToGB2312(nil)", "\"\\xB0\\xA1\", \"\"", ""},
        {"return Utf8ToGB2312(1, 2)", "", "<-- ERROR -->[lua_Utf8ToGB2312] param must be 1!"},
        {"return GB2312ToUtf8('\\176\\161')", "\"\\xE5\\x95\\x8A\"", ""},
        {"return GB2312ToUtf8()", "", "<-- ERROR -->[lua_GB2312ToUtf8] param must be 1!"},
        // The units up to and with the first zero unit; without one, to the end.
        {"return GB2132ToUniCode('A\\0B\\0\\0\\0C\\0')", "\"A\\x00B\\x00\\x00\\x00\"", ""},
        {"return GB2132ToUniCode('A\\0B\\0')", "\"A\\x00B\\x00\"", ""},
        {"return GB2132ToUniCode('A\\0B')", "\"A\\x00\"", ""},
        {"return GB2132ToUniCode('\\0\\0A\\0'), GB2132ToUniCode('A'), GB2132ToUniCode(nil)", "\"\", \"\", \"\"", ""},
        {"return GB2132ToUniCode()", "", "<-- ERROR -->[lua_XGB2312_TO_UNICODE] param must be 1!"},
        {"return UniCodeToGB2312('JU'), UniCodeToGB2312('JUA')", "\"\\xB0\\xA1\", \"\\xB0\\xA1\"", ""},
        {"return UniCodeToGB2312('JU\\0\\0A\\0'), UniCodeToGB2312(nil)", "\"\\xB0\\xA1\", \"\"", ""},
        {"return UniCodeToGB2312()", "", "<-- ERROR -->[lua_XUNICODE_TO_GB2312] param must be 1!"},
        {"return UniCodeToUtf8('A\\0B\\0'), UniCodeToUtf8('A'), UniCodeToUtf8('JU')",
         "\"AB\", \"\", \"\\xE5\\x95\\x8A\"", ""},
        {"return UniCodeToUtf8(1, 2)", "", "<-- ERROR -->[lua_XUNICODE_TO_UTF8] param must be 1!"},
        {"return GetUnicodeLenth('A\\0B\\0'), GetUnicodeLenth(nil)", "4, 0", ""},
        {"return GetUnicodeLenth()", "", "<-- ERROR -->[GetUnicodeLenth] param must be 1!"},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_F(LuaGlobalsTest, GetUnicodeLenthCountsThaiInTheThaiEditions) {
    const uint16_t edition = g_wChannelNum;
    // U+0E01 with two marks, a third mark alone, then "A": 3 displayed characters.
    const char* chunk = "return GetUnicodeLenth('\\1\\14\\49\\14\\52\\14\\53\\14A\\0')";
    for (uint16_t thai : {4, 5}) {
        g_wChannelNum = thai;
        // Cleared in each pass, so that the second edition has to log the message itself.
        m_log.clear();
        EXPECT_EQ(Run(chunk), "3");
        EXPECT_TRUE(m_log.contains("GetThaiUniStrLen ERROR!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    }
    g_wChannelNum = 3;
    // Outside the two Thai editions the result is the byte count: five units of two bytes give 10.
    EXPECT_EQ(Run(chunk), "10");
    g_wChannelNum = edition;
}

// The "%s" messages name the function by its signature text.
#define OVER(sig, what) "\xB0\xE6" "int " sig "(lua_State*)\xB0\xF8" "lua " what " is over!"
// Both macros join neighbouring literals, so their arguments have to be string literals too.
// Messages with other spacing are written out in their rows.
#define COUNT(sig, n) "\xB0\xE6" "int " sig "(lua_State*)\xB0\xF8" "lua param must be " n "!"

TEST_F(LuaGlobalsTest, GuildFlags) {
    // The rows build on each other. The limit starts at 0, so even position 0 is refused until
    // SetGuildMax(10) opens 0 to 9. The limit is kept as a byte, so 300 becomes 44, and above it
    // 128 positions are the most there are. Bits run from the high end of each byte: position 127
    // is byte 15, mask 1. A call without results reads nil when another value follows it in the
    // return list, and gives nothing when it stands alone.
    const Row rows[] = {
        {"return GuildValue(0)", "", "[GuildValue] pos is over!"},
        {"return SetGuildMax(10)", "", ""},
        {"return MarkGuild(9)", "", ""},
        {"return GuildValue(9), GuildValue(8)", "true, false", ""},
        {"return MarkGuild(-1)", "", "[MarkGuild] pos is over!"},
        {"return MarkGuild(10)", "", "[MarkGuild] pos is over!"},
        {"return ClearGuild(9), GuildValue(9)", "nil, false", ""},
        {"return ClearGuild(10)", "", "[ClearGuild] pos is over!"},
        {"return SetGuildMax(300), GuildValue(43)", "nil, false", ""},
        {"return GuildValue(44)", "", "[GuildValue] pos is over!"},
        {"return SetGuildMax(255), MarkGuild(127), GuildValue(127)", "nil, nil, true", ""},
        {"return MarkGuild(128)", "", "[MarkGuild] pos is over!"},
        {"return SetGuildState({[0] = 255, [15] = 1, [16] = 7}), GuildValue(0), GuildValue(127), GuildValue(8)",
         "nil, true, true, false", ""},
        {"return SetGuildState()", "", "[SetGuildState] lua param must be 1!"},
        {"return SetGuildMax()", "", "[SetGuildMax] lua param must be 1!"},
        {"return MarkGuild()", "", "[MarkGuild] lua param must be 1!"},
        {"return ClearGuild(1, 2)", "", "[ClearGuild] lua param must be 1!"},
        {"return GuildValue()", "", "[GuildValue] lua param must be 1!"},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_F(LuaGlobalsTest, ShopFlags) {
    // The index is cut to a byte before the range check: 256 becomes 0 and passes, -1 becomes 255
    // and fails. ShopBitValue returns the mask, not 1: index 0 gives 128 and index 63 gives 1.
    // SetShopBits replaces what was marked, so bit 63 is gone once byte 7 is 128.
    const Row rows[] = {
        {"return MarkShopBit(256), ShopBitValue(0), ShopBitValue(1)", "nil, 128, 0", ""},
        {"return MarkShopBit(63), ShopBitValue(63)", "nil, 1", ""},
        {"return MarkShopBit(64)", "", OVER("MarkShopBit", "byIndex")},
        {"return ShopBitValue(-1)", "", OVER("ShopBitValue", "byIndex")},
        {"return MarkShopBit()", "", COUNT("MarkShopBit", "1")},
        {"return ShopBitValue(1, 2)", "", COUNT("ShopBitValue", "1")},
        {"return SetShopBits({[0] = 3, [7] = 128}), ShopBitValue(0), ShopBitValue(7), ShopBitValue(56), ShopBitValue(63)",
         "nil, 0, 1, 128, 0", ""},
        {"return SetShopBits()", "", "\xB0\xE6int SetShopBits(lua_State*)\xB0\xF8 lua param must be 1 !"},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
    // The last row, called without an argument, left the stored bytes alone.
    EXPECT_EQ(XScriptStores::m_abyShop[0], 3);
}

TEST_F(LuaGlobalsTest, DungeonState) {
    // Index and bit position are both cut to a byte: 300 means 44, 256 means bit 0, and 264 means
    // 8, which is out of range. The value 5 is binary 101, so position 5 gives mask 4, position 7
    // gives 1 and position 0 gives 0.
    const Row rows[] = {
        {"return SetIZStateValue(300, 5), IZStateBitValue(44, 5), IZStateBitValue(44, 7), IZStateBitValue(44, 0)",
         "nil, 4, 1, 0", ""},
        {"return MarkIZStateBit(300, 0), IZStateBitValue(44, 0)", "nil, 128", ""},
        {"return IZStateBitValue(44, 8)", "", OVER("IZStateBitValue", "byBitPos")},
        {"return MarkIZStateBit(257, 256), IZStateBitValue(1, 0)", "nil, 128", ""},
        {"return MarkIZStateBit(1, 264)", "", OVER("MarkIZStateBit", "byBitPos")},
        {"return SetIZStateValue(1)", "", "SetIZStateValue int SetIZStateValue(lua_State*)\xB0 lua param must be 2!"},
        {"return MarkIZStateBit(1)", "", COUNT("MarkIZStateBit", "2")},
        {"return IZStateBitValue()", "", COUNT("IZStateBitValue", "2")},
        {"return SetIZStateBits({})", "", COUNT("SetIZStateBits", "2")},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
    // Only bit 0 is set: the refused calls on index 1 changed nothing.
    EXPECT_EQ(XScriptStores::m_abyIZState[1], 128);
}

TEST_F(LuaGlobalsTest, DungeonStateBulk) {
    // The values run from 1 to 250 and are never 0, so an entry that was not copied shows up. The
    // count goes past 511, the last index checked.
    Run("local t = {} for i = 0, 600 do t[i] = i % 250 + 1 end SetIZStateBits(600, t)");
    EXPECT_EQ(XScriptStores::m_abyIZState[0], 1);
    EXPECT_EQ(XScriptStores::m_abyIZState[511], 511 % 250 + 1);
    // In Lua the unkeyed 8 and 7 land at indexes 1 and 2. A count of 2 takes entries 0 and 1 only,
    // and entry 2 becomes 0 instead of keeping its old value.
    Run("SetIZStateBits(2, {[0] = 9, 8, 7})");
    EXPECT_EQ(XScriptStores::m_abyIZState[0], 9);
    EXPECT_EQ(XScriptStores::m_abyIZState[1], 8);
    EXPECT_EQ(XScriptStores::m_abyIZState[2], 0);
    // A count of 0 copies nothing but still clears the store.
    Run("SetIZStateBits(0, {[0] = 9})");
    EXPECT_EQ(XScriptStores::m_abyIZState[0], 0);
}

TEST_F(LuaGlobalsTest, DungeonChapters) {
    // Each chapter holds 16 bits. Positions 0 to 7 lie in the low byte and 8 to 15 in the high
    // byte, each from its high bit down, and the mask returned is the one within that byte.
    const Row rows[] = {
        {"return SetIZChapterValue(3, 128), IZChapterBitValue(3, 0), IZChapterBitValue(3, 8)", "nil, 128, 0", ""},
        {"return MarkIZChapterValue(3, 8), IZChapterBitValue(3, 8)", "nil, 128", ""},
        {"return MarkIZChapterValue(3, 15), IZChapterBitValue(3, 15)", "nil, 1", ""},
        {"return SetIZChapterValue(16, 1)", "", OVER("SetIZChapterValue", "byIndex")},
        {"return IZChapterBitValue(16, 0)", "", OVER("IZChapterBitValue", "byPos")},
        {"return MarkIZChapterValue(0, 16)", "", OVER("MarkIZChapterValue", "byBitPos")},
        {"return SetIZChapterValue(1)", "", COUNT("SetIZChapterValue", "2")},
        {"return MarkIZChapterValue()", "", COUNT("MarkIZChapterValue", "2")},
        {"return IZChapterBitValue(1, 2, 3)", "", COUNT("IZChapterBitValue", "2")},
        {"return SetIZChapterStateBits(1)", "", COUNT("SetIZChapterStateBits", "2")},
    };
    RunRows(rows, sizeof(rows) / sizeof(rows[0]));
    // Position 0 is 0x0080, position 8 is 0x8000 and position 15 is 0x0100.
    EXPECT_EQ(XScriptStores::m_awIZChapterState[3], 0x8180);
    // Values keep their low 16 bits, so 65536 + i is stored as i; the entries beyond index 15 have
    // no place.
    Run("local t = {} for i = 0, 20 do t[i] = 65536 + i end SetIZChapterStateBits(20, t)");
    EXPECT_EQ(XScriptStores::m_awIZChapterState[0], 0);
    EXPECT_EQ(XScriptStores::m_awIZChapterState[15], 15);
    // A negative count acts like 0: nothing is copied and the old words are cleared.
    Run("SetIZChapterStateBits(-3, {[0] = 1})");
    EXPECT_EQ(XScriptStores::m_awIZChapterState[15], 0);
}

TEST(LuaGlobalsRegistration, SetsTheGlobalsInTheirOrder) {
    // The fixture cannot serve here, because the recording metatable has to be in place before
    // Register runs.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // Every new global passes through __newindex, which records its name.
    ASSERT_EQ(luaL_dostring(L, "order = {} setmetatable(_G, {__newindex = function(t, k, v) "
                               "order[#order + 1] = k rawset(t, k, v) end})"), 0);
    // A null device name is accepted and gives an empty Device.
    ASSERT_EQ(XLuaGlobals::Register(L, nullptr), 1);
    // Leaves two strings on the stack, the joined names at -2 and Device at -1; both belong to the
    // state and are compared before it is closed.
    ASSERT_EQ(luaL_dostring(L, "return table.concat(order, ' '), Device"), 0);
    EXPECT_STREQ(lua_tostring(L, -2),
                 "SCR_W SCR_H FPS Device NewName Utf8ToGB2312 GB2312ToUtf8 GB2132ToUniCode UniCodeToGB2312 "
                 "Utf8ToUniCode UniCodeToUtf8 DivideExactly GetRandomWithNum DebugInfo SetIZStateBits "
                 "SetIZStateValue MarkIZStateBit IZStateBitValue SetIZChapterStateBits SetIZChapterValue "
                 "IZChapterBitValue MarkIZChapterValue SetShopBits MarkShopBit ShopBitValue SetGuildState MarkGuild "
                 "GuildValue ClearGuild SetGuildMax SureExitGame OpenBloom XLog ShowUILine SendCharge "
                 "GetSeverListInfo IsOffLine GetUnicodeLenth ChangeRGBState StartSDK SetImageView GetResVersion "
                 "PlayCaricatureVideo");
    EXPECT_STREQ(lua_tostring(L, -1), "");
    lua_close(L);
    EXPECT_EQ(XLuaGlobals::Register(nullptr, "x"), 0);
}

}  // namespace

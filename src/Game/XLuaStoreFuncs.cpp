/*
 * Lets scripts fill, mark and read the guild, shop, dungeon and chapter stores. A call first
 * passes the argument count, then the helpers here that check ranges, and only then reaches
 * XScriptStores or the guild array. Bulk setters replace a whole store and read their table from
 * index 0. A refused call logs and returns no result, which a script sees as nil. Guild positions
 * also depend on the limit that SetGuildMax stored, so it must be set before positions can be
 * judged by it.
 */
#include "Game/XLuaStoreFuncs.h"

#include <lua.hpp>

#include "Game/XLuaGlobalArgs.h"
#include "Game/XScriptStores.h"
#include "XBase/XDebugLog.h"

namespace {

// The "%s" takes an X_LUA_SIG text, so a bad ShopBitValue call logs "int ShopBitValue(lua_State*)"
// between the brackets.
const char kOneArg[] = X_LUA_OPEN "%s" X_LUA_CLOSE "lua param must be 1!";
const char kTwoArgs[] = X_LUA_OPEN "%s" X_LUA_CLOSE "lua param must be 2!";
const char kIndexOver[] = X_LUA_OPEN "%s" X_LUA_CLOSE "lua byIndex is over!";
const char kPosOver[] = X_LUA_OPEN "%s" X_LUA_CLOSE "lua byPos is over!";
const char kBitOver[] = X_LUA_OPEN "%s" X_LUA_CLOSE "lua byBitPos is over!";

// A guild position of argument 1, or -1 after "[name] pos is over!".
int GuildPos(lua_State* L, const char* overMessage) {
    const int32_t pos = XLuaGlobalArgs::Int(L, 1);
    // Compared as a full 32-bit number, not as a byte, so 256 does not wrap to 0. The limit can be
    // as high as 255, hence the separate bound: with a limit of 200 the last accepted position is
    // still 127, with 50 it is 49.
    if (pos >= 0 && pos < g_byGuildMax && pos < 128) return pos;
    XDebugLog::Log("%s", overMessage);
    return -1;
}

// A byte argument that is at most `max`, or -1 after `message`.
int ByteUpTo(lua_State* L, int index, int max, const char* message, const char* signature) {
    // The value is cut to 8 bits before the test, so -1 arrives as 255 and is refused for a
    // maximum of 7. The result is an int to keep -1 apart from the byte values.
    const uint8_t value = XLuaGlobalArgs::Byte(L, index);
    if (value <= max) return value;
    XLuaGlobalArgs::Log(message, signature);
    return -1;
}

// The dungeon-state index and bit of a two-argument call; false after its log.
bool IZStateArgs(lua_State* L, const char* signature, uint8_t& index, int& bit) {
    if (!XLuaGlobalArgs::Count(L, 2, kTwoArgs, signature)) return false;
    // Written even if the bit is refused afterwards; callers may use both outputs only after true.
    index = XLuaGlobalArgs::Byte(L, 1);
    bit = ByteUpTo(L, 2, 7, kBitOver, signature);
    return bit >= 0;
}

// The chapter and position of a two-argument call; false after its log.
bool ChapterArgs(lua_State* L, const char* signature, int& ch, int& pos) {
    if (!XLuaGlobalArgs::Count(L, 2, kTwoArgs, signature)) return false;
    // A bad chapter is logged with the byPos text and a bad position with the byBitPos text.
    // Positions end at 15 because a chapter's state is one 16-bit word.
    ch = ByteUpTo(L, 1, 15, kPosOver, signature);
    if (ch < 0) return false;
    pos = ByteUpTo(L, 2, 15, kBitOver, signature);
    return pos >= 0;
}

// n of a bulk setter, limited to 0..max.
int BulkCount(lua_State* L, int max) {
    const int32_t n = XLuaGlobalArgs::Int(L, 1);
    // With a maximum of 16, -3 gives 0, 5 stays 5 and 40 gives 16. A count of 0 makes the bulk
    // setter just clear its store.
    return n > max ? max : (n < 1 ? 0 : n);
}

}  // namespace

int XLuaStoreFuncs::SetGuildState(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[SetGuildState] lua param must be 1!")) return 0;
    // The table starts at key 0: {5, 6} leaves byte 0 at zero and sets bytes 1 and 2 to 5 and 6.
    // Passing something other than a table clears the store.
    XLuaGlobalArgs::FillBytes(L, 1, g_abyGuild, int(sizeof(g_abyGuild)), int(sizeof(g_abyGuild)));
    return 0;
}

int XLuaStoreFuncs::SetGuildMax(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[SetGuildMax] lua param must be 1!")) return 0;
    // Kept as the low 8 bits, so 300 stores 44. A limit of 0 makes GuildPos refuse every position.
    g_byGuildMax = XLuaGlobalArgs::Byte(L, 1);
    return 0;
}

int XLuaStoreFuncs::MarkGuild(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[MarkGuild] lua param must be 1!")) return 0;
    const int pos = GuildPos(L, "[MarkGuild] pos is over!");
    if (pos >= 0) XScriptStores::MarkFlag(g_abyGuild, unsigned(pos));
    return 0;
}

int XLuaStoreFuncs::ClearGuild(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[ClearGuild] lua param must be 1!")) return 0;
    const int pos = GuildPos(L, "[ClearGuild] pos is over!");
    if (pos >= 0) XScriptStores::ClearFlag(g_abyGuild, unsigned(pos));
    return 0;
}

int XLuaStoreFuncs::GuildValue(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[GuildValue] lua param must be 1!")) return 0;
    const int pos = GuildPos(L, "[GuildValue] pos is over!");
    if (pos < 0) return 0;
    // Pushed as a boolean, so scripts can test it directly, unlike the numbers the other stores'
    // readers return.
    lua_pushboolean(L, XScriptStores::FlagValue(g_abyGuild, unsigned(pos)) != 0);
    return 1;
}

int XLuaStoreFuncs::SetShopBits(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, X_LUA_OPEN "%s" X_LUA_CLOSE " lua param must be 1 !", X_LUA_SIG(SetShopBits))) return 0;
    uint8_t* shop = XScriptStores::m_abyShop;
    // The sizes are taken from the array member; sizeof on the pointer `shop` would give the size
    // of a pointer. Keys absent from the table become 0, so earlier marks do not survive.
    XLuaGlobalArgs::FillBytes(L, 1, shop, int(sizeof(XScriptStores::m_abyShop)), int(sizeof(XScriptStores::m_abyShop)));
    return 0;
}

int XLuaStoreFuncs::MarkShopBit(lua_State* L) {
    const char* signature = X_LUA_SIG(MarkShopBit);
    if (!XLuaGlobalArgs::Count(L, 1, kOneArg, signature)) return 0;
    // The flags are numbered 0 to 63 through the whole store, with no separate byte index as in
    // the dungeon store.
    const int index = ByteUpTo(L, 1, 63, kIndexOver, signature);
    if (index >= 0) XScriptStores::MarkFlag(XScriptStores::m_abyShop, unsigned(index));
    return 0;
}

int XLuaStoreFuncs::ShopBitValue(lua_State* L) {
    const char* signature = X_LUA_SIG(ShopBitValue);
    if (!XLuaGlobalArgs::Count(L, 1, kOneArg, signature)) return 0;
    const int index = ByteUpTo(L, 1, 63, kIndexOver, signature);
    if (index < 0) return 0;
    // A number: scripts must compare it with 0, which Lua treats as true.
    lua_pushinteger(L, XScriptStores::FlagValue(XScriptStores::m_abyShop, unsigned(index)));
    return 1;
}

int XLuaStoreFuncs::SetIZStateBits(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, kTwoArgs, X_LUA_SIG(SetIZStateBits))) return 0;
    uint8_t* state = XScriptStores::m_abyIZState;
    const int size = int(sizeof(XScriptStores::m_abyIZState));
    // The count is argument 1 and the table argument 2. With a count of 3, bytes 0 to 2 come from
    // t[0] to t[2] and the rest of the store is zeroed.
    XLuaGlobalArgs::FillBytes(L, 2, state, size, BulkCount(L, size));
    return 0;
}

int XLuaStoreFuncs::SetIZStateValue(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, "SetIZStateValue %s\xB0 lua param must be 2!", X_LUA_SIG(SetIZStateValue))) return 0;
    // Overwrites all eight flags of the byte at once, whereas MarkIZStateBit works on a single
    // one.
    XScriptStores::m_abyIZState[XLuaGlobalArgs::Byte(L, 1)] = XLuaGlobalArgs::Byte(L, 2);
    return 0;
}

int XLuaStoreFuncs::MarkIZStateBit(lua_State* L) {
    uint8_t index = 0;
    int bit = 0;
    if (IZStateArgs(L, X_LUA_SIG(MarkIZStateBit), index, bit))
        XScriptStores::MarkFlag(XScriptStores::m_abyIZState + index, unsigned(bit));
    return 0;
}

int XLuaStoreFuncs::IZStateBitValue(lua_State* L) {
    uint8_t index = 0;
    int bit = 0;
    if (!IZStateArgs(L, X_LUA_SIG(IZStateBitValue), index, bit)) return 0;
    // The pointer is moved to the chosen byte first, so the bit number passed on stays within 0 to
    // 7.
    lua_pushinteger(L, XScriptStores::FlagValue(XScriptStores::m_abyIZState + index, unsigned(bit)));
    return 1;
}

int XLuaStoreFuncs::SetIZChapterStateBits(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, kTwoArgs, X_LUA_SIG(SetIZChapterStateBits))) return 0;
    uint16_t* words = XScriptStores::m_awIZChapterState;
    const int size = int(sizeof(XScriptStores::m_awIZChapterState) / sizeof(words[0]));
    const int used = BulkCount(L, size);
    // FillBytes handles only bytes, so its steps are repeated here for words: clear everything,
    // then test for a table, then copy. A non-table therefore empties the store.
    for (int i = 0; i < size; ++i) words[i] = 0;
    if (!lua_istable(L, 2) || !lua_checkstack(L, 1)) return 0;
    for (int i = 0; i < used; ++i) {
        lua_rawgeti(L, 2, i);
        words[i] = XLuaGlobalArgs::Word(L, -1);
        // Pops the element just read, so the one reserved stack slot serves the whole loop.
        lua_pop(L, 1);
    }
    return 0;
}

int XLuaStoreFuncs::SetIZChapterValue(lua_State* L) {
    const char* signature = X_LUA_SIG(SetIZChapterValue);
    if (!XLuaGlobalArgs::Count(L, 2, kTwoArgs, signature)) return 0;
    const int ch = ByteUpTo(L, 1, 15, kIndexOver, signature);
    // Replaces the chapter's whole word with the low 16 bits of the argument: 70000 stores 4464.
    if (ch >= 0) XScriptStores::m_awIZChapterState[ch] = XLuaGlobalArgs::Word(L, 2);
    return 0;
}

int XLuaStoreFuncs::MarkIZChapterValue(lua_State* L) {
    int ch = 0, pos = 0;
    if (ChapterArgs(L, X_LUA_SIG(MarkIZChapterValue), ch, pos)) XScriptStores::MarkChapter(unsigned(ch), unsigned(pos));
    return 0;
}

int XLuaStoreFuncs::IZChapterBitValue(lua_State* L) {
    int ch = 0, pos = 0;
    // Nothing is pushed for a refused chapter or position, so nil tells a bad call apart from a
    // flag that reads 0.
    if (!ChapterArgs(L, X_LUA_SIG(IZChapterBitValue), ch, pos)) return 0;
    lua_pushinteger(L, XScriptStores::ChapterValue(unsigned(ch), unsigned(pos)));
    return 1;
}

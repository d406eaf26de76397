#pragma once
// The script functions of the four stores (XScriptStores): guild flags, shop
// flags, dungeon state and dungeon chapters. Out-of-range positions are logged
// and change nothing; reads then give no result.
struct lua_State;

class XLuaStoreFuncs {
public:
    XLuaStoreFuncs() = delete;

    static int SetGuildState(lua_State* L);
    static int SetGuildMax(lua_State* L);
    static int MarkGuild(lua_State* L);
    static int ClearGuild(lua_State* L);
    static int GuildValue(lua_State* L);

    static int SetShopBits(lua_State* L);
    static int MarkShopBit(lua_State* L);
    static int ShopBitValue(lua_State* L);

    static int SetIZStateBits(lua_State* L);
    static int SetIZStateValue(lua_State* L);
    static int MarkIZStateBit(lua_State* L);
    static int IZStateBitValue(lua_State* L);

    static int SetIZChapterStateBits(lua_State* L);
    static int SetIZChapterValue(lua_State* L);
    static int MarkIZChapterValue(lua_State* L);
    static int IZChapterBitValue(lua_State* L);
};

#pragma once
// The script functions that convert text between GBK, UTF-8 and UTF-16 through
// the GL thread's converter, and GetUnicodeLenth. Each takes one argument; nil
// gives "" (0 for GetUnicodeLenth). UTF-16 arguments are read up to their first
// zero unit or the string's end, whichever comes first.
struct lua_State;

class XLuaTextFuncs {
public:
    XLuaTextFuncs() = delete;

    static int Utf8ToGB2312(lua_State* L);
    static int GB2312ToUtf8(lua_State* L);
    static int GB2132ToUniCode(lua_State* L);
    static int UniCodeToGB2312(lua_State* L);
    static int Utf8ToUniCode(lua_State* L);
    static int UniCodeToUtf8(lua_State* L);
    static int GetUnicodeLenth(lua_State* L);
};

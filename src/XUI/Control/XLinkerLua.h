#pragma once
// The linker's own functions on its Lua class "XLinker": its link data and
// its underline colour. The class table itself is the control pattern's
// (XControlLua).
struct lua_State;

class XLinkerLua {
public:
    XLinkerLua() = delete;

    static void Open(lua_State* L);
};

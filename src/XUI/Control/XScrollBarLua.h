#pragma once
// The scroll bar's own Lua functions, added to its class table.
struct lua_State;

class XScrollBarLua {
public:
    XScrollBarLua() = delete;

    static void Open(lua_State* L);
};

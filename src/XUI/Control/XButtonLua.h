#pragma once
// The own Lua functions of the push button and the extended button, added to
// the class tables that XControlLua registers.
struct lua_State;

class XButtonLua {
public:
    XButtonLua() = delete;

    static void Open(lua_State* L);
};

#pragma once
// The screen window's own functions on its Lua class table "XScreen".
struct lua_State;

class XScreenLua {
public:
    XScreenLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

#pragma once
// The magic window's own functions on its Lua class table "XMagicWindow".
struct lua_State;

class XMagicWindowLua {
public:
    XMagicWindowLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

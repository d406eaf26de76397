#pragma once
// The item window's own functions on its Lua class table "XItemWindow".
struct lua_State;

class XItemWindowLua {
public:
    XItemWindowLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

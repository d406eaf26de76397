#pragma once
// The progress bar's own functions on its Lua class table "XProssBar".
struct lua_State;

class XProssBarLua {
public:
    XProssBarLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

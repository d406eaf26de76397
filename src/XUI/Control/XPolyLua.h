#pragma once
// The polygon's own functions on its Lua class table "XPoly".
struct lua_State;

class XPolyLua {
public:
    XPolyLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

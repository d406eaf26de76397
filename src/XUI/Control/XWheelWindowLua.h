#pragma once
// The wheel's own functions on its Lua class table "XWheelWindow".
struct lua_State;

class XWheelWindowLua {
public:
    XWheelWindowLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

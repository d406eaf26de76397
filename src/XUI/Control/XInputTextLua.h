#pragma once
// The text input's own functions on its Lua class table "XInputText".
struct lua_State;

class XInputTextLua {
public:
    XInputTextLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

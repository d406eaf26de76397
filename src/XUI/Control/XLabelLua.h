#pragma once
// The label's own functions on its Lua class table "XLabel".
struct lua_State;

class XLabelLua {
public:
    XLabelLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

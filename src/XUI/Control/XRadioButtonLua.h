#pragma once
// The radio button's own functions on its Lua class table "XRadioButton".
struct lua_State;

class XRadioButtonLua {
public:
    XRadioButtonLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

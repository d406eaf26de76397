#pragma once
// The radio group's own functions on its Lua class table "XRadioButtonGroup".
struct lua_State;

class XRadioButtonGroupLua {
public:
    XRadioButtonGroupLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

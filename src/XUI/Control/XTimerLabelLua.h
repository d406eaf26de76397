#pragma once
// The timer label's own functions on its Lua class table "XTimerLabel"; the
// label's come from its base class "XLabel".
struct lua_State;

class XTimerLabelLua {
public:
    XTimerLabelLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

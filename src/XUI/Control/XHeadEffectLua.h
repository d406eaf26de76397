#pragma once
// The head plate's own functions on its Lua class table "XHeadEffect".
struct lua_State;

class XHeadEffectLua {
public:
    XHeadEffectLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

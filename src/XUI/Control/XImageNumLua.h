#pragma once
// The image number's own functions on its Lua class table "XImageNum".
struct lua_State;

class XImageNumLua {
public:
    XImageNumLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

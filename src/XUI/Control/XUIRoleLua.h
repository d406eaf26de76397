#pragma once
// The UI role view's own functions on its Lua class table "XUIRole".
struct lua_State;

class XUIRoleLua {
public:
    XUIRoleLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

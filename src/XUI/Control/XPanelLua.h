#pragma once
// The panel classes' own Lua functions, SetStyle and LoadScript, on the class
// tables "XPanel" and "XFuncPanel" that XControlLua registers.
struct lua_State;

class XPanelLua {
public:
    XPanelLua() = delete;

    static void Open(lua_State* L);
};

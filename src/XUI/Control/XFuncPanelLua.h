#pragma once
// The function panel's own functions on its Lua class: the move, the
// move-event countdown and the UI map. The class table itself is the control
// pattern's (XControlLua).
struct lua_State;

class XFuncPanelLua {
public:
    XFuncPanelLua() = delete;

    static void Open(lua_State* L);
};

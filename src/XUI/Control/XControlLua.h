#pragma once
// The Lua classes of the control classes: each named as its class, on its
// Lua base, with what every control's class table has (Create, ToBaseWindow,
// the checked cast under its fixed name). The complex label has none.
struct lua_State;

class XControlLua {
public:
    XControlLua() = delete;

    static void Open(lua_State* L);
};

#pragma once
// The Lua functions of the grid and the list on their class tables. The
// setters store only: what they change is laid out at the next layout.
struct lua_State;

class XContainerLua {
public:
    XContainerLua() = delete;

    // After XControlLua made the class tables.
    static void Open(lua_State* L);
};

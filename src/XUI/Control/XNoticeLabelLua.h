#pragma once
// The notice label's own functions on its Lua class table "XNoticeLabel".
struct lua_State;

class XNoticeLabelLua {
public:
    XNoticeLabelLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

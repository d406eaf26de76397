#pragma once
// The web view's own functions on its Lua class table "XWebView".
struct lua_State;

class XWebViewLua {
public:
    XWebViewLua() = delete;

    // Joins the functions to the class table XControlLua registered.
    static void Open(lua_State* L);
};

#pragma once
// The Lua class "XBaseWindow": the window's methods for the screens' scripts,
// and Create on the class table. No base class and no garbage-collection hook:
// Lua never frees a window, windows go back to their pools through Cleanup.
struct lua_State;

// Registers the class with its 73 functions; 0.
int tolua_XBaseWindow_open(lua_State* L);

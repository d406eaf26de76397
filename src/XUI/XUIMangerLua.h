#pragma once
// The Lua class "XUIManger": the UI manager's statics on the class table
// (layouts, sheets, named windows, layers, the guide and the waiting overlay).
struct lua_State;

// Registers the class with its 14 functions under 13 names; 0.
int tolua_XUIManger_open(lua_State* L);

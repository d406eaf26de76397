#pragma once
// The UI's part of the Lua API: the layer numbers, the UI manager, the window
// base class and the control classes on it. The classes' methods come with
// the windows and the controls.
#include <lua.hpp>

// enWindowLayer_0 .. enWindowLayer_11, then the classes in registration order.
int tolua_XUI_Open(lua_State* L);

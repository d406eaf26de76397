#pragma once
// Debug: the Lua stack as text, one line per slot, logged and returned.
#include <lua.hpp>

// Lists L's stack into one static text (cut at its 65,536 bytes), logs it
// and returns it. GL thread only.
const char* LuaDump(lua_State* L);

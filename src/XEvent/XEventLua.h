#pragma once
// The event bus for scripts: the globals RegEvent, DelEvent, ExeEvent and
// g_getFileData, then one global number per named event id.
#include <lua.hpp>

int tolua_XEvent_open(lua_State* L);

#pragma once
// The game states' part of the Lua API: the state numbers, the guard hand-over
// function, the state classes, the state manager and the SDK bridge's class.
#include <lua.hpp>

int tolua_GameState_Open(lua_State* L);
// Lua nativeGetIZGuardInfo(info): no results.
int lua_nativeGetIZGuardInfo(lua_State* L);

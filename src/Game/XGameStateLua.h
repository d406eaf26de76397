#pragma once
// The game states' part of the Lua API: the state numbers, the guard hand-over
// function, the state classes, the state manager and the SDK bridge's class.
// Lua never frees a state or the manager: no class has a collector.
#include <lua.hpp>

int tolua_GameState_Open(lua_State* L);
// Lua nativeGetIZGuardInfo(info): no results. Malformed levels of the table
// end the hand-over where they start; nothing is raised.
int lua_nativeGetIZGuardInfo(lua_State* L);

// Each class alone, and the same by the name a Lua module loader looks for.
int tolua_XGameStateBase_open(lua_State* L);
int tolua_XCityState_open(lua_State* L);
int tolua_XInstZoneState_open(lua_State* L);
int tolua_XSelRoleState_open(lua_State* L);
int tolua_XEventsIZState_open(lua_State* L);
int tolua_XGameStateManger_open(lua_State* L);
int luaopen_XGameStateBase(lua_State* L);
int luaopen_XCityState(lua_State* L);
int luaopen_XInstZoneState(lua_State* L);
int luaopen_XSelRoleState(lua_State* L);
int luaopen_XEventsIZState(lua_State* L);
int luaopen_XGameStateManger(lua_State* L);

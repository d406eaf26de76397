#pragma once
// The map classes of the Lua API; their methods come with the maps.
#include <lua.hpp>

int tolua_XMap_open(lua_State* L);
// XIZMap, on XMap as its base: run right after tolua_XMap_open.
int tolua_XIZMap_open(lua_State* L);

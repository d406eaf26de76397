#pragma once
// The map classes of the Lua API: XMap for every map, XIZMap for the
// instance dungeon on XMap as its base.
#include <lua.hpp>

// The user types "XRole" and "XMap" and the class XMap with its 21 functions.
int tolua_XMap_open(lua_State* L);
int luaopen_XMap(lua_State* L);
// XIZMap, on XMap as its base: run right after tolua_XMap_open.
int tolua_XIZMap_open(lua_State* L);

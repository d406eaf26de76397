#pragma once
// The role class of the Lua API: the attribute setters and switches scripts
// set roles up with. The role Lua class's own issue adds the rest.
#include <lua.hpp>

int tolua_XRole_open(lua_State* L);

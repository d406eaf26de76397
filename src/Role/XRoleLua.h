#pragma once
// The role class of the Lua API; its methods come with the roles.
#include <lua.hpp>

int tolua_XRole_open(lua_State* L);

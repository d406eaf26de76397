#pragma once
// The role class of the Lua API: scripts create, set up and drive roles
// through it. Lua never frees a role (no collector): scripts give one back
// with Release or Cleanup.
#include <lua.hpp>

// Declares "XEffect", "XRole" and "XHeadEffect" and registers the classes
// "XHeadEffect" (its methods come with the UI controls) and "XRole".
int tolua_XRole_open(lua_State* L);
// The same, by the name a Lua module loader looks for.
int luaopen_XRole(lua_State* L);

#pragma once
// The Lua module searcher of the resource packs: `require` finds modules in the
// packs, the disk or the application package through the plain-name file
// functions (XPFFileApi.h).
#include <lua.hpp>

namespace eng {

// Puts the searcher into package.loaders of a Lua 5.1 state, right after the
// preload searcher and so before Lua's own file searcher. Returns false (logged)
// when the state has no package library.
bool installLuaPackLoader(lua_State* L);

}  // namespace eng

#pragma once
// The counting allocator of the game's Lua state: every block the state holds
// is counted in XMemLog::m_dwLua, then the state's own allocator does the work.
#include <cstddef>

#include <lua.hpp>

// The allocator the state had before lua_MyAlloc replaced it.
extern lua_Alloc _pfnLuaAlloc;

// The Lua 5.1 allocation function. A reallocation takes the old size off before
// the new one is added, so the counter is back at its start once every block
// of the state is freed.
void* lua_MyAlloc(void* ud, void* ptr, size_t osize, size_t nsize);

// Saves L's allocator in _pfnLuaAlloc, installs lua_MyAlloc with a null user
// value and reserves 4,096 stack slots, as the game scene's set-up does.
void lua_MyAllocInstall(lua_State* L);

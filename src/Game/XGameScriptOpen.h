#pragma once
// The registration of the game's whole Lua API, run once by the first
// GameScriptManger::LoadScript.
#include <lua.hpp>

// Registers, in this order: ConnectToServer, the maps, the game states, the
// roles, the UI, the event bus, the script timers, sound and the word filter.
int tolua_GameScript_Open(lua_State* L);

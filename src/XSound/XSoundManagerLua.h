#pragma once
// The Lua class "XSoundManager": the sound manager's statics on the class
// table, ids cut to 16 bits, volumes as floats.
struct lua_State;

// Registers the class; 1.
int tolua_XSoundManager_open(lua_State* L);

#pragma once
// The Java bridge's Lua class XSdkManager: static functions called on the
// class table (XSdkManager:getVersion()). Registered last by the game states'
// registration.
#include <lua.hpp>

int tolua_XSdkManager_open(lua_State* L);

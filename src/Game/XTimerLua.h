#pragma once
// The script timers for scripts: the globals RegS_Timer, RegM_Timer, DelTimer.
#include <lua.hpp>

int tolua_XTimer_open(lua_State* L);

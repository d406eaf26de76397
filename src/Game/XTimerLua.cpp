/*
 * Gives scripts their timers as three Lua globals that check the argument count, convert the
 * numbers and hand over to XTimerManger. Both registering functions go through Register, which
 * returns the slot number the script needs for DelTimer, or -1 when the registration is refused.
 */
#include "Game/XTimerLua.h"

#include "Game/XTimerManger.h"
#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XRender/XDirector.h"
#include "engine/script/LuaEngine.h"

// Scripts are untrusted callers: a wrong argument count is logged and answered
// with no result, never with a Lua error.

namespace {

int ArgInt(lua_State* L, int index) { return XNumCast<int>(lua_tonumber(L, index)); }

// Registers the timer of the arguments and returns its slot (or -1) to Lua.
int Register(lua_State* L, int parameter, int repeat) {
    const float seconds = float(lua_tonumber(L, 1));
    // The function becomes an integer reference, because a timer outlives this call and its stack,
    // and XTimerManger stores only the number.
    const int function = eng::LuaEngine::retainFunction(L, 2);
    lua_pushinteger(L, XTimerManger::RegTime(seconds, L, function, parameter, repeat));
    return 1;
}

int LuaRegS_Timer(lua_State* L) {
    try {
        const int count = lua_gettop(L);
        if (count != 2 && count != 3) {
            XDirector::DebugLog("RegS_Timer param must be 2 or 3!!");
            return 0;
        }
        // With two arguments the handler gets -1 as its parameter; the repeat count of 1 makes it
        // fire once.
        return Register(L, count == 3 ? ArgInt(L, 3) : -1, 1);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaRegM_Timer(lua_State* L) {
    try {
        if (lua_gettop(L) != 4) {
            XDirector::DebugLog("RegM_Timer param must be 4!!");
            return 0;
        }
        // RegM_Timer(2, f, 7, 3) calls f(7) three times, about 2 seconds apart.
        return Register(L, ArgInt(L, 3), ArgInt(L, 4));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaDelTimer(lua_State* L) {
    try {
        if (lua_gettop(L) != 1) {
            XDirector::DebugLog("DelTimer param must be 1!!");
            return 0;
        }
        XTimerManger::DelTimeById(ArgInt(L, 1));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

}  // namespace

int tolua_XTimer_open(lua_State* L) {
    try {
        lua_register(L, "RegS_Timer", LuaRegS_Timer);
        lua_register(L, "RegM_Timer", LuaRegM_Timer);
        lua_register(L, "DelTimer", LuaDelTimer);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

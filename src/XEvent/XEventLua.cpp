/*
 * Gives Lua scripts global functions that register, remove and raise events and read files. The
 * event functions check their argument count, convert the arguments and pass them to XEventManger;
 * they return nothing to the script. tolua_XEvent_open installs the functions and the event names,
 * so it must run on a state before scripts use them.
 */
#include "XEvent/XEventLua.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XRender/XDirector.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"

// Scripts are untrusted callers: a wrong argument count is logged and answered
// with no result, never with a Lua error.

namespace {

int ArgInt(lua_State* L, int index) { return XNumCast<int>(lua_tonumber(L, index)); }

// A missing filter reads as 0, so RegEvent(7, f) is reached by ExeEvent(7) but not by ExeEvent(7,
// 5).
uintptr_t ArgFilter(lua_State* L, int index) {
    return lua_gettop(L) >= index ? XNumCast<uintptr_t>(lua_tonumber(L, index)) : 0;
}

int LuaRegEvent(lua_State* L) {
    try {
        const int count = lua_gettop(L);
        if (count < 2 || count > 4) {
            XDirector::DebugLog("RegEvent param must be 2 or 3 or 4 not is %d!", count);
            return 0;
        }
        const int function = eng::LuaEngine::retainFunction(L, 2);
        XEventManger::RegEvent(ArgInt(L, 1), L, function, ArgFilter(L, 3), 0);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaDelEvent(lua_State* L) {
    try {
        const int count = lua_gettop(L);
        if (count < 1 || count > 2) {
            XDirector::DebugLog("DelEvent param must be 1 or 2 not is %d!", count);
            return 0;
        }
        XEventManger::DelEvent(ArgInt(L, 1), ArgFilter(L, 2));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaExeEvent(lua_State* L) {
    try {
        const int count = lua_gettop(L);
        if (count < 1 || count > 2) {
            XDirector::DebugLog("ExeEvent param must be 1 or 2 not is %d!", count);
            return 0;
        }
        // With an empty class name the handlers get the plain number 0. The script's second
        // argument only selects which handlers run.
        XEventManger::ExecuteEvent(ArgInt(L, 1), 0, "", ArgFilter(L, 2));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaGetFileData(lua_State* L) {
    try {
        // The type itself is tested, so a number is refused too, although lua_tostring would
        // convert it.
        if (lua_type(L, -1) != LUA_TSTRING) {
            lua_pushnil(L);
            return 1;
        }
        eng::FileUtils* utils = eng::FileUtils::getInstance();
        unsigned long size = 0;
        unsigned char* data = utils->getFileData(lua_tostring(L, -1), "rb", &size);
        if (!data) {
            lua_pushnil(L);
            return 1;
        }
        const char* text = reinterpret_cast<const char*>(data);
        // The text ends at the first zero byte or after size bytes: "ab", a zero byte and "cd"
        // give "ab". Lua makes its own copy, so the buffer can be freed next.
        lua_pushlstring(L, text, strnlen(text, size));
        utils->delFileData(data);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

}  // namespace

int tolua_XEvent_open(lua_State* L) {
    try {
        lua_register(L, "RegEvent", LuaRegEvent);
        lua_register(L, "DelEvent", LuaDelEvent);
        lua_register(L, "ExeEvent", LuaExeEvent);
        lua_register(L, "g_getFileData", LuaGetFileData);
        for (int id = 0; id < XEventManger::EVENT_COUNT; ++id) {
            if (!g_szEventName[id]) continue;
            lua_pushinteger(L, id);
            lua_setglobal(L, g_szEventName[id]);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

#include "Game/XGameStateLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XRender/XDirector.h"

int tolua_GameState_Open(lua_State* L) {
    try {
        XLuaReg::Number(L, "GS_LOGIN", 0);
        XLuaReg::Number(L, "GS_SELECTROLE", 1);
        XLuaReg::Number(L, "GS_CITY", 2);
        XLuaReg::Number(L, "GS_INSTZONE", 3);
        XLuaReg::Number(L, "GS_EVENTSIZ", 4);
        XLuaReg::Function(L, "nativeGetIZGuardInfo", lua_nativeGetIZGuardInfo);
        XLuaReg::Class(L, "XGameSateBase", "");
        XLuaReg::Class(L, "XCityState", "XGameSateBase");
        XLuaReg::Class(L, "XInstZoneState", "XGameSateBase");
        XLuaReg::Class(L, "XSelRoleState", "XGameSateBase");
        XLuaReg::Class(L, "XEventsIZState", "XGameSateBase");
        XLuaReg::Class(L, "XGameStateManger", "");
        // last: the SDK bridge's class, tolua_XSdkManager_open (SDK/)
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The guards go to the instance dungeon's map, which does not exist yet: the
// call is only noted.
int lua_nativeGetIZGuardInfo(lua_State* L) {
    try {
        XDirector::DebugLog("nativeGetIZGuardInfo: no instance map to take %d argument(s)", lua_gettop(L));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

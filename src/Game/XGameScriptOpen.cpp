/*
 * Calls the registration of each script module in turn on one Lua state.
 */
#include "Game/XGameScriptOpen.h"

#include "Game/XConnectToServer.h"
#include "Game/XGameStateLua.h"
#include "Game/XTimerLua.h"
#include "Role/XRoleLua.h"
#include "XBase/XCatch.h"
#include "XEvent/XEventLua.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XMap/XMapLua.h"
#include "XUI/XUILua.h"

int tolua_GameScript_Open(lua_State* L) {
    // One try covers the whole sequence: an exception ends it there, what was registered before
    // stays, and 0 is returned.
    try {
        XLuaReg::Function(L, "ConnectToServer", lua_ConnectToServer);
        tolua_XMap_open(L);
        tolua_XIZMap_open(L);
        tolua_GameState_Open(L);
        tolua_XRole_open(L);
        tolua_XUI_Open(L);
        tolua_XEvent_open(L);
        tolua_XTimer_open(L);
        // 8. sound: tolua_XSoundManager_open
        // 9. the word filter: tolua_MaskWord_open
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

/*
 * Fills a Lua state with the UI's constants and classes, opening the manager, the window base and
 * the controls in that order; a caught exception skips the rest.
 */
#include "XUI/XUILua.h"

#include <cstdio>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/XBaseWindowLua.h"
#include "XUI/XUIMangerLua.h"

int tolua_XUI_Open(lua_State* L) {
    try {
        for (int i = 0; i < 12; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof(szName), "enWindowLayer_%d", i);
            XLuaReg::Number(L, szName, i);
        }
        tolua_XUIManger_open(L);
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

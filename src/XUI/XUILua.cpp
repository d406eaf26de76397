#include "XUI/XUILua.h"

#include <cstdio>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/XBaseWindowLua.h"
#include "XUI/XUIMangerLua.h"

namespace {

// The control classes bound to Lua, in their registration order (the complex
// label has no Lua class).
const char* const kControls[] = {
    "XPanel",       "XButton",       "XButtonEx",    "XLabel",       "XInputText",
    "XDataGrid",    "XItemWindow",   "XList",        "XProssBar",    "XRadioButton",
    "XRadioButtonGroup", "XScrollBar", "XLinker",    "XUIRole",      "XWheelWindow",
    "XTimerLabel",  "XImageNum",     "XHeadEffect",  "XNoticeLabel", "XFuncPanel",
    "XMagicWindow", "XSlider",       "XWebView",     "XPoly",        "XScreen",
};

}  // namespace

int tolua_XUI_Open(lua_State* L) {
    try {
        for (int i = 0; i < 12; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof(szName), "enWindowLayer_%d", i);
            XLuaReg::Number(L, szName, i);
        }
        tolua_XUIManger_open(L);
        tolua_XBaseWindow_open(L);
        for (const char* szControl : kControls) XLuaReg::Class(L, szControl, "XBaseWindow");
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

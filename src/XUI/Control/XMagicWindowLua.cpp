/*
 * Lets scripts start a magic window's scaling and set its hold: a Lua call goes through
 * XWindowLuaBind to a plain wrapper and on to the member of the same name.
 */
#include "XUI/Control/XMagicWindowLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XMagicWindow.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kMagic = "XMagicWindow";

// The self check has made sure the window is a magic window.
XMagicWindow& Magic(XBaseWindow& window) { return static_cast<XMagicWindow&>(window); }

void SetInfo(XBaseWindow& w, uint8_t align, int16_t ticks, float from, float to) {
    Magic(w).SetInfo(align, ticks, from, to);
}
void SetStayFrame(XBaseWindow& w, int16_t ticks) { Magic(w).SetStayFrame(ticks); }

int LuaSetInfo(lua_State* L) { return XWindowLuaBind::Do<&SetInfo>(L, kMagic, "SetInfo"); }
int LuaSetStayFrame(lua_State* L) { return XWindowLuaBind::Do<&SetStayFrame>(L, kMagic, "SetStayFrame"); }

}  // namespace

// An exception is logged and stops here, so the caller is not told that the functions were not
// joined.
void XMagicWindowLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kMagic, {{"SetInfo", &LuaSetInfo}, {"SetStayFrame", &LuaSetStayFrame}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Lets Lua scripts drive a screen window. Open puts six C functions on the class table; each one
 * hands its call to XWindowLuaBind, which runs a small adapter on the window, and the adapter
 * casts the window to XScreen and forwards to the method of the same name.
 */
#include "XUI/Control/XScreenLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XWindowLuaBind.h"

namespace {

// Names both the class table filled in Open and the class passed with each binding, so the two
// cannot drift apart.
constexpr const char* kScreen = "XScreen";

// The self check has made sure the window is a screen window.
XScreen& Screen(XBaseWindow& window) { return static_cast<XScreen&>(window); }

// The binder takes a function address as template argument, hence one free function per method
// with the window as first parameter.
void SetType(XBaseWindow& w, uint8_t type) { Screen(w).SetType(type); }
void ShowSeto(XBaseWindow& w, float ratio) { Screen(w).ShowSeto(ratio); }
void ShowGotoF(XBaseWindow& w, float ratio, uint32_t ticks) { Screen(w).ShowGotoF(ratio, ticks); }
void ShowGotoT(XBaseWindow& w, float ratio, uint32_t ms) { Screen(w).ShowGotoT(ratio, ms); }
float GetCurRatio(XBaseWindow& w) { return Screen(w).GetCurRatio(); }
bool IsShowing(XBaseWindow& w) { return Screen(w).IsShowing(); }

int LuaSetType(lua_State* L) { return XWindowLuaBind::Do<&SetType>(L, kScreen, "SetType"); }
int LuaShowSeto(lua_State* L) { return XWindowLuaBind::Do<&ShowSeto>(L, kScreen, "ShowSeto"); }
int LuaShowGotoF(lua_State* L) { return XWindowLuaBind::Do<&ShowGotoF>(L, kScreen, "ShowGotoF"); }
int LuaShowGotoT(lua_State* L) { return XWindowLuaBind::Do<&ShowGotoT>(L, kScreen, "ShowGotoT"); }
int LuaGetCurRatio(lua_State* L) { return XWindowLuaBind::Get<&GetCurRatio>(L, kScreen, "GetCurRatio"); }
int LuaIsShowing(lua_State* L) { return XWindowLuaBind::Get<&IsShowing>(L, kScreen, "IsShowing"); }

}  // namespace

void XScreenLua::Open(lua_State* L) {
    // A failed registration is logged and Open returns normally, so its caller learns nothing of
    // it.
    try {
        XLuaReg::Methods(L, kScreen,
                         {{"SetType", &LuaSetType},
                          {"ShowSeto", &LuaShowSeto},
                          {"ShowGotoF", &LuaShowGotoF},
                          {"ShowGotoT", &LuaShowGotoT},
                          {"GetCurRatio", &LuaGetCurRatio},
                          {"IsShowing", &LuaIsShowing}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

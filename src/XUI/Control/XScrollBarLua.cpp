/*
 * Gives Lua scripts their access to the scroll bar. A script call arrives in a Lua-prefixed
 * wrapper, which hands one of the small functions above it to XWindowLuaBind together with the
 * class and function names. That small function casts the window and then writes a field or calls
 * a method of the scroll bar. Open puts the wrappers into the class table, so a new function needs
 * all three: the small function, its wrapper and its entry in Open.
 */
#include "XUI/Control/XScrollBarLua.h"

#include <cmath>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/XWindowLuaBind.h"

namespace {

// Used both for the table that Open fills and for the class named in each wrapper; it has the same
// text as XScrollBar::kControlName.
constexpr const char* kBar = "XScrollBar";

// The self check has made sure the window is a scroll bar.
XScrollBar& Bar(XBaseWindow& window) { return static_cast<XScrollBar&>(window); }

// A number that is none would spread into every position it touches.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The direction must be stored before InitBar runs, because InitBar supplies the indicator images
// for the direction it finds in the field.
void InitScrollBar(XBaseWindow& w, uint8_t direction, uint8_t pageMode) {
    XScrollBar& bar = Bar(w);
    bar.m_byDirection = direction;
    bar.m_byPageMode = pageMode;
    bar.InitBar();
}
// Setters that exist only for the scripts.
void SetPageSize(XBaseWindow& w, float size) { Bar(w).m_fPageSize = Finite(size); }
void SetMaxPage(XBaseWindow& w, uint8_t count) { Bar(w).m_byMaxPage = count; }
// The scroll bar keeps a plain pointer to the window; XScrollBar::ForgetEverywhere is there to end
// that link when the window goes back to its pool.
void SetStayWindow(XBaseWindow& w, XBaseWindow* window) { Bar(w).m_pStayWindow = window; }
// NaN or an infinity is stored as 0, not as the field's initial 5.
void SetLimitScale(XBaseWindow& w, float scale) { Bar(w).m_fLimitScale = Finite(scale); }
void SetIsShowBar(XBaseWindow& w, bool show) { Bar(w).m_byShowBar = show ? 1 : 0; }
void LaytoTop(XBaseWindow& w) { Bar(w).LaytoTop(); }
void LaytoBottom(XBaseWindow& w) { Bar(w).LaytoBottom(); }
void LaytoLeft(XBaseWindow& w) { Bar(w).LaytoLeft(); }
void LaytoRight(XBaseWindow& w) { Bar(w).LaytoRight(); }
uint8_t GetCurrPage(XBaseWindow& w) { return Bar(w).m_byCurrPage; }
void SetCurrPage(XBaseWindow& w, uint8_t page, uint16_t frames) { Bar(w).SetCurrPage(page, frames); }
void MoveTo(XBaseWindow& w, float position, uint16_t frames) { Bar(w).MoveTo(position, frames); }

// The function is a template argument, so it is fixed at compile time and the wrapper keeps the
// plain signature that Lua calls, with no state of its own.
int LuaInitScrollBar(lua_State* L) { return XWindowLuaBind::Do<&InitScrollBar>(L, kBar, "InitScrollBar"); }
int LuaSetPageSize(lua_State* L) { return XWindowLuaBind::Do<&SetPageSize>(L, kBar, "SetPageSize"); }
int LuaSetMaxPage(lua_State* L) { return XWindowLuaBind::Do<&SetMaxPage>(L, kBar, "SetMaxPage"); }
int LuaLaytoTop(lua_State* L) { return XWindowLuaBind::Do<&LaytoTop>(L, kBar, "LaytoTop"); }
int LuaLaytoBottom(lua_State* L) { return XWindowLuaBind::Do<&LaytoBottom>(L, kBar, "LaytoBottom"); }
int LuaLaytoLeft(lua_State* L) { return XWindowLuaBind::Do<&LaytoLeft>(L, kBar, "LaytoLeft"); }
int LuaLaytoRight(lua_State* L) { return XWindowLuaBind::Do<&LaytoRight>(L, kBar, "LaytoRight"); }
// Goes through Get, not Do, because the function has a result for the script.
int LuaGetCurrPage(lua_State* L) { return XWindowLuaBind::Get<&GetCurrPage>(L, kBar, "GetCurrPage"); }
int LuaSetCurrPage(lua_State* L) { return XWindowLuaBind::Do<&SetCurrPage>(L, kBar, "SetCurrPage"); }
int LuaSetStayWindow(lua_State* L) { return XWindowLuaBind::Do<&SetStayWindow>(L, kBar, "SetStayWindow"); }
int LuaMoveTo(lua_State* L) { return XWindowLuaBind::Do<&MoveTo>(L, kBar, "MoveTo"); }
int LuaSetLimitScale(lua_State* L) { return XWindowLuaBind::Do<&SetLimitScale>(L, kBar, "SetLimitScale"); }
int LuaSetIsShowBar(lua_State* L) { return XWindowLuaBind::Do<&SetIsShowBar>(L, kBar, "SetIsShowBar"); }

}  // namespace

void XScrollBarLua::Open(lua_State* L) {
    try {
        // The strings are the names scripts call, so renaming one breaks the scripts that use it.
        XLuaReg::Methods(L, kBar,
                         {{"InitScrollBar", &LuaInitScrollBar},
                          {"SetPageSize", &LuaSetPageSize},
                          {"SetMaxPage", &LuaSetMaxPage},
                          {"LaytoTop", &LuaLaytoTop},
                          {"LaytoBottom", &LuaLaytoBottom},
                          {"LaytoLeft", &LuaLaytoLeft},
                          {"LaytoRight", &LuaLaytoRight},
                          {"GetCurrPage", &LuaGetCurrPage},
                          {"SetCurrPage", &LuaSetCurrPage},
                          {"SetStayWindow", &LuaSetStayWindow},
                          {"MoveTo", &LuaMoveTo},
                          {"SetLimitScale", &LuaSetLimitScale},
                          {"SetIsShowBar", &LuaSetIsShowBar}});
    } catch (...) {
        // A failed registration is logged and goes no further; the caller gets no sign of it.
        X_LOG_CATCH();
    }
}

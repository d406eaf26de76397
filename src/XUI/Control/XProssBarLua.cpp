/*
 * Carries script calls to a progress bar. A call goes through three steps: the table in Open maps
 * the script's name to a Lua C function, that function hands the binder a free function as a
 * template argument, and the free function casts the window and calls the bar's method. The free
 * function's parameter list is the only description of the arguments written here, so its order is
 * the order scripts must use. A new function needs all three pieces.
 */
#include "XUI/Control/XProssBarLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/XWindowLuaBind.h"

namespace {

// Names the class table the functions join and is also passed to the binder with each call, so
// both must stay the same name.
constexpr const char* kBar = "XProssBar";

// The self check has made sure the window is a progress bar.
XProssBar& Bar(XBaseWindow& window) { return static_cast<XProssBar&>(window); }

void SetStyle(XBaseWindow& w, uint8_t style) { Bar(w).SetStyle(style); }
void InitPross(XBaseWindow& w, uint8_t bands, uint32_t maximum) { Bar(w).InitPross(bands, maximum); }
void SetMaxNum(XBaseWindow& w, uint8_t bands) { Bar(w).SetMaxNum(bands); }
void SetMaxValue(XBaseWindow& w, uint32_t maximum) { Bar(w).SetMaxValue(maximum); }
// The order differs from InitPross: here the value comes first and the bands last, there the bands
// come before the maximum. Swapped numbers would still convert, so a script mixing them up gets a
// wrong layout rather than a compile error.
void CalMuilPross(XBaseWindow& w, uint32_t value, uint32_t maximum, uint8_t bands) {
    Bar(w).CalMuilPross(value, maximum, bands);
}
void CalPross(XBaseWindow& w, uint32_t value) { Bar(w).CalPross(value); }
void AddBar(XBaseWindow& w, const char* frame) { Bar(w).AddBar(frame); }
void DynAddNum(XBaseWindow& w, uint32_t cycles) { Bar(w).DynAddNum(cycles); }
void SetDynAddSpeed(XBaseWindow& w, float trail, float cycle) { Bar(w).SetDynAddSpeed(trail, cycle); }
void SetDynEnabled(XBaseWindow& w, uint8_t mode) { Bar(w).SetDynEnabled(mode); }
void ResetAddInfo(XBaseWindow& w) { Bar(w).ResetAddInfo(); }

// The name given here only goes to the binder; the name scripts call is the one in the table in
// Open. Keep the two equal when renaming.
int LuaSetStyle(lua_State* L) { return XWindowLuaBind::Do<&SetStyle>(L, kBar, "SetStyle"); }
int LuaInitPross(lua_State* L) { return XWindowLuaBind::Do<&InitPross>(L, kBar, "InitPross"); }
int LuaSetMaxNum(lua_State* L) { return XWindowLuaBind::Do<&SetMaxNum>(L, kBar, "SetMaxNum"); }
int LuaSetMaxValue(lua_State* L) { return XWindowLuaBind::Do<&SetMaxValue>(L, kBar, "SetMaxValue"); }
int LuaCalMuilPross(lua_State* L) { return XWindowLuaBind::Do<&CalMuilPross>(L, kBar, "CalMuilPross"); }
int LuaCalPross(lua_State* L) { return XWindowLuaBind::Do<&CalPross>(L, kBar, "CalPross"); }
int LuaAddBar(lua_State* L) { return XWindowLuaBind::Do<&AddBar>(L, kBar, "AddBar"); }
int LuaDynAddNum(lua_State* L) { return XWindowLuaBind::Do<&DynAddNum>(L, kBar, "DynAddNum"); }
int LuaSetDynAddSpeed(lua_State* L) { return XWindowLuaBind::Do<&SetDynAddSpeed>(L, kBar, "SetDynAddSpeed"); }
int LuaSetDynEnabled(lua_State* L) { return XWindowLuaBind::Do<&SetDynEnabled>(L, kBar, "SetDynEnabled"); }
int LuaResetAddInfo(lua_State* L) { return XWindowLuaBind::Do<&ResetAddInfo>(L, kBar, "ResetAddInfo"); }

}  // namespace

// The class table must already be registered when this runs, since the functions are added to it.
void XProssBarLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kBar,
                         {{"SetStyle", &LuaSetStyle},
                          {"InitPross", &LuaInitPross},
                          {"SetMaxNum", &LuaSetMaxNum},
                          {"SetMaxValue", &LuaSetMaxValue},
                          {"CalMuilPross", &LuaCalMuilPross},
                          {"CalPross", &LuaCalPross},
                          {"AddBar", &LuaAddBar},
                          {"DynAddNum", &LuaDynAddNum},
                          {"SetDynAddSpeed", &LuaSetDynAddSpeed},
                          {"SetDynEnabled", &LuaSetDynEnabled},
                          {"ResetAddInfo", &LuaResetAddInfo}});
    } catch (...) {
        // Stops an exception from the registration here, so it never unwinds into the caller,
        // which gets no sign of the failure beyond the log.
        X_LOG_CATCH();
    }
}

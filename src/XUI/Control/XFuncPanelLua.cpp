/*
 * Hands the function panel's move and UI-map controls to Lua. A script call enters one of the Lua
 * functions, which gives XWindowLuaBind::Do the class name, the function name and, as a template
 * argument, the plain function to run. That function receives the window as XBaseWindow, casts it
 * and forwards to the panel or writes its field. Open puts the Lua functions on the class table.
 */
#include "XUI/Control/XFuncPanelLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XFuncPanel.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kPanel = "XFuncPanel";

// The self check has made sure the window is a function panel.
XFuncPanel& Panel(XBaseWindow& window) { return static_cast<XFuncPanel&>(window); }

void SetMoveInfo(XBaseWindow& w, uint32_t frames, float x, float y, int16_t delay) {
    Panel(w).SetMoveInfo(frames, x, y, delay);
}
void RestInfo(XBaseWindow& w) { Panel(w).RestInfo(); }
// Setters that exist only for the scripts.
void SetMoveEvent(XBaseWindow& w, int16_t ticks) { Panel(w).m_wMoveEvent = ticks; }
// Stores the flag and loads nothing; SetUIMapId needs the flag, so a script sets it first.
void SetIsUIMap(XBaseWindow& w, uint8_t flag) { Panel(w).m_byUIMap = flag; }
void SetUIMapId(XBaseWindow& w, uint16_t id) { Panel(w).SetUIMapId(id); }
void ClearUIMap(XBaseWindow& w) { Panel(w).ClearUIMap(); }

int LuaSetMoveInfo(lua_State* L) { return XWindowLuaBind::Do<&SetMoveInfo>(L, kPanel, "SetMoveInfo"); }
int LuaRestInfo(lua_State* L) { return XWindowLuaBind::Do<&RestInfo>(L, kPanel, "RestInfo"); }
int LuaSetMoveEvent(lua_State* L) { return XWindowLuaBind::Do<&SetMoveEvent>(L, kPanel, "SetMoveEvent"); }
int LuaSetIsUIMap(lua_State* L) { return XWindowLuaBind::Do<&SetIsUIMap>(L, kPanel, "SetIsUIMap"); }
int LuaSetUIMapId(lua_State* L) { return XWindowLuaBind::Do<&SetUIMapId>(L, kPanel, "SetUIMapId"); }
int LuaClearUIMap(lua_State* L) { return XWindowLuaBind::Do<&ClearUIMap>(L, kPanel, "ClearUIMap"); }

}  // namespace

void XFuncPanelLua::Open(lua_State* L) {
    try {
        // Each key is also written as text in its Lua function above; change both together, or Do
        // is given a name the scripts don't use.
        XLuaReg::Methods(L, kPanel,
                         {{"SetMoveInfo", &LuaSetMoveInfo},
                          {"RestInfo", &LuaRestInfo},
                          {"SetMoveEvent", &LuaSetMoveEvent},
                          {"SetIsUIMap", &LuaSetIsUIMap},
                          {"SetUIMapId", &LuaSetUIMapId},
                          {"ClearUIMap", &LuaClearUIMap}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

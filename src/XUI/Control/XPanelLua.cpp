/*
 * Gives XPanel and XFuncPanel the same two Lua functions from one template, so a class is bound by
 * its C++ type and its kControlName. Calls pass through XWindowLuaBind to a wrapper that casts the
 * window to T.
 */
#include "XUI/Control/XPanelLua.h"

#include <cstdint>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XFuncPanel.h"
#include "XUI/Control/XPanel.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;

// The self check has made sure the window is a T.
template <class T>
struct XPanelFuncs {
    static void Style(XBaseWindow& window, uint8_t style) { static_cast<T&>(window).SetStyle(style); }
    static void Script(XBaseWindow& window, const char* file) { static_cast<T&>(window).LoadScript(file); }

    static int SetStyle(lua_State* L) { return Bind::Do<&Style>(L, T::kControlName, "SetStyle"); }
    static int LoadScript(lua_State* L) { return Bind::Do<&Script>(L, T::kControlName, "LoadScript"); }

    static void Open(lua_State* L) {
        XLuaReg::Methods(L, T::kControlName, {{"SetStyle", &SetStyle}, {"LoadScript", &LoadScript}});
    }
};

}  // namespace

void XPanelLua::Open(lua_State* L) {
    try {
        // XPanel goes first; an exception there is logged below and leaves XFuncPanel without its
        // functions.
        XPanelFuncs<XPanel>::Open(L);
        XPanelFuncs<XFuncPanel>::Open(L);
    } catch (...) {
        X_LOG_CATCH();
    }
}

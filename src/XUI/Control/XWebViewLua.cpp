/*
 * Puts four functions on the web view's Lua class table. Three act on a window through a typed
 * wrapper that casts and forwards, while GetIsShow reads the shared flag.
 */
#include "XUI/Control/XWebViewLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XWebView.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kView = "XWebView";

// The self check has made sure the window is a web view.
XWebView& View(XBaseWindow& window) { return static_cast<XWebView&>(window); }

void ShowUIWebView(XBaseWindow& w, const char* url) { View(w).ShowUIWebView(url); }
void UpdateURL(XBaseWindow& w, const char* url) { View(w).UpdateURL(url); }
void RemoveWebView(XBaseWindow& w) { View(w).RemoveWebView(); }
// Takes no window because the flag is static: whichever web view a script asks, the answer is the
// same, 255 or 0.
uint8_t GetIsShow() { return XWebView::m_byIsShow; }

int LuaShowUIWebView(lua_State* L) { return XWindowLuaBind::Do<&ShowUIWebView>(L, kView, "ShowUIWebView"); }
int LuaUpdateURL(lua_State* L) { return XWindowLuaBind::Do<&UpdateURL>(L, kView, "UpdateURL"); }
int LuaRemoveWebView(lua_State* L) { return XWindowLuaBind::Do<&RemoveWebView>(L, kView, "RemoveWebView"); }
int LuaGetIsShow(lua_State* L) { return XWindowLuaBind::Get<&GetIsShow>(L, kView, "GetIsShow"); }

}  // namespace

void XWebViewLua::Open(lua_State* L) {
    try {
        // Keys are what scripts call; the same name is repeated in each Lua function, so both must
        // change together.
        XLuaReg::Methods(L, kView,
                         {{"ShowUIWebView", &LuaShowUIWebView},
                          {"UpdateURL", &LuaUpdateURL},
                          {"RemoveWebView", &LuaRemoveWebView},
                          {"GetIsShow", &LuaGetIsShow}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

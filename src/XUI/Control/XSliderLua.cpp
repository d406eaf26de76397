/*
 * Lets scripts read and set a slider's value: each wrapper passes its small function to
 * XWindowLuaBind, which works on the XSlider behind the window.
 */
#include "XUI/Control/XSliderLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XSlider.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kSlider = "XSlider";

// The self check has made sure the window is a slider.
XSlider& Slider(XBaseWindow& window) { return static_cast<XSlider&>(window); }

// Not a pure read: the slider clamps its stored position first.
float GetCurrPrec(XBaseWindow& w) { return Slider(w).GetCurrPrec(); }
void SetCurrPrec(XBaseWindow& w, float prec) { Slider(w).SetCurrPrec(prec); }

int LuaGetCurrPrec(lua_State* L) { return XWindowLuaBind::Get<&GetCurrPrec>(L, kSlider, "GetCurrPrec"); }
int LuaSetCurrPrec(lua_State* L) { return XWindowLuaBind::Do<&SetCurrPrec>(L, kSlider, "SetCurrPrec"); }

}  // namespace

void XSliderLua::Open(lua_State* L) {
    try {
        // Adds both functions under the class name the wrappers also use.
        XLuaReg::Methods(L, kSlider, {{"GetCurrPrec", &LuaGetCurrPrec}, {"SetCurrPrec", &LuaSetCurrPrec}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Carries script calls to a radio button. Calls with plain values go through the window binder,
 * using free functions that cast the window and call the button's method. SetGroup takes another
 * object, so it is bound through XLuaMethod with the class of its argument named. Open joins both
 * kinds to one class table, so scripts see no difference.
 */
#include "XUI/Control/XRadioButtonLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaMethod.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUI/XWindowLuaBind.h"

namespace {

// Used for the class table and for each binding, so the name in the checks and the name registered
// cannot drift apart.
constexpr const char* kButton = "XRadioButton";

// The self check has made sure the window is a radio button.
XRadioButton& Radio(XBaseWindow& window) { return static_cast<XRadioButton&>(window); }

// The one function here that hands a value back, which is why it is bound with Get while the
// others use Do.
bool GetIsSelect(XBaseWindow& w) { return Radio(w).GetIsSelect(); }
// The group's selected button is left as it is.
void SetSelect(XBaseWindow& w, bool bSelect) { Radio(w).SetSelect(bSelect); }
void SetSelSprByFrameName(XBaseWindow& w, const char* frame) { Radio(w).SetSelSprByFrameName(frame); }
void SetSelSprByPath(XBaseWindow& w, const char* path) { Radio(w).SetSelSprByPath(path); }
// The four numbers are the rectangle passed on for slicing the frame, not the drawn size, which
// comes from the window. The last two are spelled out because w already names the window.
void SetSelSprScale9ByFrame(XBaseWindow& w, const char* frame, float x, float y, float width, float height) {
    Radio(w).SetSelSprScale9ByFrame(frame, x, y, width, height);
}
// The stretch uses the window's size at the moment of the call, so a script should size the button
// first.
void SetSelSprByFrameNameAS(XBaseWindow& w, const char* frame) { Radio(w).SetSelSprByFrameNameAS(frame); }
void SetSelSprByPathAS(XBaseWindow& w, const char* path) { Radio(w).SetSelSprByPathAS(path); }
// An enabled, selected button left without a picture draws only its caption, since its background
// is hidden as well.
void DelSelectedSpr(XBaseWindow& w) { Radio(w).DelSelectedSpr(); }
// Turning re-check off does not change the current selection; it only makes a selected button
// refuse taps.
void SetCanRecheck(XBaseWindow& w, bool bRecheck) { Radio(w).SetCanRecheck(bRecheck); }

// A group, or nil to remove the link.
int LuaSetGroup(lua_State* L) {
    // Sets the same link as the group's AddRadioButton and DelRadioButton, from the button's side.
    // Joining a group does not select the button, and leaving does not deselect it.
    return XLuaMethod::Call<XRadioButton>(L, kButton, "SetGroup", "u", "XRadioButtonGroup",
                                          [](XRadioButton& button, lua_State* S) {
                                              // Index 1 is the button itself; nil at index 2
                                              // arrives as null and unlinks it.
                                              button.SetGroup(XLuaArgs::Object<XRadioButtonGroup>(S, 2));
                                          });
}
int LuaGetIsSelect(lua_State* L) { return XWindowLuaBind::Get<&GetIsSelect>(L, kButton, "GetIsSelect"); }
int LuaSetSelect(lua_State* L) { return XWindowLuaBind::Do<&SetSelect>(L, kButton, "SetSelect"); }
int LuaSetSelSprByFrameName(lua_State* L) {
    return XWindowLuaBind::Do<&SetSelSprByFrameName>(L, kButton, "SetSelSprByFrameName");
}
int LuaSetSelSprByPath(lua_State* L) { return XWindowLuaBind::Do<&SetSelSprByPath>(L, kButton, "SetSelSprByPath"); }
int LuaSetSelSprScale9ByFrame(lua_State* L) {
    return XWindowLuaBind::Do<&SetSelSprScale9ByFrame>(L, kButton, "SetSelSprScale9ByFrame");
}
int LuaSetSelSprByFrameNameAS(lua_State* L) {
    return XWindowLuaBind::Do<&SetSelSprByFrameNameAS>(L, kButton, "SetSelSprByFrameNameAS");
}
int LuaSetSelSprByPathAS(lua_State* L) {
    return XWindowLuaBind::Do<&SetSelSprByPathAS>(L, kButton, "SetSelSprByPathAS");
}
int LuaDelSelectedSpr(lua_State* L) { return XWindowLuaBind::Do<&DelSelectedSpr>(L, kButton, "DelSelectedSpr"); }
int LuaSetCanRecheck(lua_State* L) { return XWindowLuaBind::Do<&SetCanRecheck>(L, kButton, "SetCanRecheck"); }

}  // namespace

// Needs the class table to exist already. A failure is logged and not passed on to the caller.
void XRadioButtonLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kButton,
                         {{"SetGroup", &LuaSetGroup},
                          {"GetIsSelect", &LuaGetIsSelect},
                          {"SetSelect", &LuaSetSelect},
                          {"SetSelSprByFrameName", &LuaSetSelSprByFrameName},
                          {"SetSelSprByPath", &LuaSetSelSprByPath},
                          {"SetSelSprScale9ByFrame", &LuaSetSelSprScale9ByFrame},
                          {"SetSelSprByFrameNameAS", &LuaSetSelSprByFrameNameAS},
                          {"SetSelSprByPathAS", &LuaSetSelSprByPathAS},
                          {"DelSelectedSpr", &LuaDelSelectedSpr},
                          {"SetCanRecheck", &LuaSetCanRecheck}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Lets scripts build radio groups and pick their buttons. The three methods that take a button
 * share one template, which differs only in the member function it is given; ClearSelectd takes no
 * argument and is bound by itself. Open adds all four to the group's class table.
 */
#include "XUI/Control/XRadioButtonGroupLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaMethod.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"

namespace {

constexpr const char* kGroup = "XRadioButtonGroup";
// The class expected of the argument, as opposed to kGroup, the class of the object called on.
constexpr const char* kButton = "XRadioButton";

// A group method taking one radio button (nil allowed: the method then does nothing).
template <void (XRadioButtonGroup::*Fn)(XRadioButton*)>
int OnButton(lua_State* L, const char* name) {
    // The group itself is Lua argument 1, so the button is read from index 2.
    return XLuaMethod::Call<XRadioButtonGroup>(L, kGroup, name, "u", kButton, [](XRadioButtonGroup& group, lua_State* S) {
        (group.*Fn)(XLuaArgs::Object<XRadioButton>(S, 2));
    });
}

int AddRadioButton(lua_State* L) { return OnButton<&XRadioButtonGroup::AddRadioButton>(L, "AddRadioButton"); }
int DelRadioButton(lua_State* L) { return OnButton<&XRadioButtonGroup::DelRadioButton>(L, "DelRadioButton"); }
int OnSelected(lua_State* L) { return OnButton<&XRadioButtonGroup::OnSelected>(L, "OnSelected"); }

// The empty signature and null class name stand for no arguments beyond the group.
int ClearSelectd(lua_State* L) {
    return XLuaMethod::Call<XRadioButtonGroup>(L, kGroup, "ClearSelectd", "", nullptr,
                                               [](XRadioButtonGroup& group, lua_State*) { group.ClearSelectd(); });
}

}  // namespace

void XRadioButtonGroupLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kGroup,
                         {{"AddRadioButton", &AddRadioButton},
                          {"DelRadioButton", &DelRadioButton},
                          {"OnSelected", &OnSelected},
                          {"ClearSelectd", &ClearSelectd}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

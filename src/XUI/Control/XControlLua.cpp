/*
 * Registers the Lua class tables of the controls and the functions in them. One template,
 * XControlFuncs, makes the creating and casting functions for a control class from that class's
 * own constants, and kRegisters lists its instances. Open runs that list first, then lets the
 * separate Lua classes add their functions to the finished tables. Scripts receive new controls
 * typed as plain windows and use the class's cast to get at the control type.
 */
#include "XUI/Control/XControlLua.h"

#include <tolua++.h>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XButton.h"
#include "XUI/Control/XButtonEx.h"
#include "XUI/Control/XButtonLua.h"
#include "XUI/Control/XContainerLua.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XFuncPanel.h"
#include "XUI/Control/XFuncPanelLua.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XHeadEffectLua.h"
#include "XUI/Control/XImageNum.h"
#include "XUI/Control/XImageNumLua.h"
#include "XUI/Control/XInputText.h"
#include "XUI/Control/XInputTextLua.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/Control/XItemWindowLua.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XLabelLua.h"
#include "XUI/Control/XLinker.h"
#include "XUI/Control/XLinkerLua.h"
#include "XUI/Control/XList.h"
#include "XUI/Control/XMagicWindow.h"
#include "XUI/Control/XMagicWindowLua.h"
#include "XUI/Control/XNoticeLabel.h"
#include "XUI/Control/XNoticeLabelLua.h"
#include "XUI/Control/XPanel.h"
#include "XUI/Control/XPanelLua.h"
#include "XUI/Control/XPoly.h"
#include "XUI/Control/XPolyLua.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XProssBarLua.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUI/Control/XRadioButtonGroupLua.h"
#include "XUI/Control/XRadioButtonLua.h"
#include "XUI/Control/XScreen.h"
#include "XUI/Control/XScreenLua.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/Control/XScrollBarLua.h"
#include "XUI/Control/XSlider.h"
#include "XUI/Control/XSliderLua.h"
#include "XUI/Control/XTimerLabel.h"
#include "XUI/Control/XTimerLabelLua.h"
#include "XUI/Control/XUIRole.h"
#include "XUI/Control/XUIRoleLua.h"
#include "XUI/Control/XWebView.h"
#include "XUI/Control/XWebViewLua.h"
#include "XUI/Control/XWheelWindow.h"
#include "XUI/Control/XWheelWindowLua.h"

namespace {

// The Lua type that Create and ToBaseWindow hand out and that Cast accepts, so a value from either
// can go straight into a cast.
constexpr const char* kWindow = "XBaseWindow";

// A window as a value of `type`; null as nil. Controls keep their window part
// at their start, so the window's address is the control's.
int PushWindow(lua_State* L, XBaseWindow* window, const char* type) {
    // The 1 returned is the number of Lua results, so callers can return this call directly; nil
    // counts as a result too.
    tolua_pushusertype(L, window, type);
    return 1;
}

// The class table's functions of control class T.
template <class T>
struct XControlFuncs {
    // A new control of the class, typed as a plain window.
    static int Create(lua_State* L) {
        // The functions are called on the class table with a colon, as in XDataGrid:Create(), so
        // argument 1 is the table and a window argument sits at index 2.
        XLuaArgs args(L);
        if (!args.Table(T::kControlName).End()) return args.Fail("Create");
        XBaseWindow* pWindow = nullptr;
        try {
            // A C++ exception must not unwind through the Lua calls that led here. It is logged,
            // pWindow stays null and the script gets nil.
            pWindow = T::Create();
        } catch (...) {
            X_LOG_CATCH();
        }
        return PushWindow(L, pWindow, kWindow);
    }

    // Only a value of this class (or one derived from it) is taken.
    static int ToBaseWindow(lua_State* L) {
        XLuaArgs args(L);
        if (!args.Table(T::kControlName).User(T::kControlName).End()) return args.Fail("ToBaseWindow");
        // The object keeps its address; only the Lua type changes, so the script then sees it as a
        // plain window.
        return PushWindow(L, XLuaArgs::Object<XBaseWindow>(L, 2), kWindow);
    }

    // Any window; what is not of this class gives nil.
    static int Cast(lua_State* L) {
        XLuaArgs args(L);
        if (!args.Table(T::kControlName).User(kWindow).End()) return args.Fail(T::kLuaCast);
        T* pControl = nullptr;
        try {
            // The object's real class decides, not the Lua type it carries. A value from
            // XDataGrid:Create() is typed XBaseWindow, and XDataGrid:ToDataGrid(value) gives the
            // same object typed XDataGrid, while a window of an unrelated class gives nil. A nil
            // argument that passes the check stays null through the cast.
            pControl = dynamic_cast<T*>(XLuaArgs::Object<XBaseWindow>(L, 2));
        } catch (...) {
            X_LOG_CATCH();
        }
        return PushWindow(L, pControl, T::kControlName);
    }

    // kLuaToBase chooses between two function lists: a class where it is false gets Create and its
    // cast but no ToBaseWindow. The name of the cast comes from kLuaCast, so it differs from class
    // to class.
    static void Register(lua_State* L) {
        if (T::kLuaToBase)
            XLuaReg::Class(L, T::kControlName, T::kLuaBase,
                           {{"Create", &Create}, {"ToBaseWindow", &ToBaseWindow}, {T::kLuaCast, &Cast}});
        else
            XLuaReg::Class(L, T::kControlName, T::kLuaBase, {{"Create", &Create}, {T::kLuaCast, &Cast}});
    }
};

// In registration order; a derived class after its base.
void (*const kRegisters[])(lua_State*) = {
    &XControlFuncs<XPanel>::Register,       &XControlFuncs<XButton>::Register,
    &XControlFuncs<XButtonEx>::Register,    &XControlFuncs<XLabel>::Register,
    &XControlFuncs<XInputText>::Register,   &XControlFuncs<XDataGrid>::Register,
    &XControlFuncs<XItemWindow>::Register,  &XControlFuncs<XList>::Register,
    &XControlFuncs<XProssBar>::Register,    &XControlFuncs<XRadioButton>::Register,
    &XControlFuncs<XRadioButtonGroup>::Register, &XControlFuncs<XScrollBar>::Register,
    &XControlFuncs<XLinker>::Register,      &XControlFuncs<XUIRole>::Register,
    &XControlFuncs<XWheelWindow>::Register, &XControlFuncs<XTimerLabel>::Register,
    &XControlFuncs<XImageNum>::Register,    &XControlFuncs<XHeadEffect>::Register,
    &XControlFuncs<XNoticeLabel>::Register, &XControlFuncs<XFuncPanel>::Register,
    &XControlFuncs<XMagicWindow>::Register, &XControlFuncs<XSlider>::Register,
    &XControlFuncs<XWebView>::Register,     &XControlFuncs<XPoly>::Register,
    &XControlFuncs<XScreen>::Register,
};

}  // namespace

// A new control needs an entry in kRegisters, placed after its base class, and a call below if it
// has functions beyond the common ones. One try covers the whole sequence, so an exception is
// logged and the steps after it do not run.
void XControlLua::Open(lua_State* L) {
    try {
        for (void (*pfnRegister)(lua_State*) : kRegisters) pfnRegister(L);
        // A class's own functions join its class table from its own Lua file
        // (XLuaReg::Methods), after every table exists.
        XPanelLua::Open(L);
        XFuncPanelLua::Open(L);
        // Serves two tables, the grid's and the list's, which is why neither has a call of its own
        // here.
        XContainerLua::Open(L);
        XRadioButtonGroupLua::Open(L);
        XItemWindowLua::Open(L);
        XScrollBarLua::Open(L);
        XButtonLua::Open(L);
        XNoticeLabelLua::Open(L);
        XSliderLua::Open(L);
        XLinkerLua::Open(L);
        XRadioButtonLua::Open(L);
        XLabelLua::Open(L);
        XImageNumLua::Open(L);
        XProssBarLua::Open(L);
        XPolyLua::Open(L);
        XWheelWindowLua::Open(L);
        XWebViewLua::Open(L);
        XUIRoleLua::Open(L);
        XScreenLua::Open(L);
        XMagicWindowLua::Open(L);
        XTimerLabelLua::Open(L);
        XInputTextLua::Open(L);
        XHeadEffectLua::Open(L);
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Adds the button functions to two Lua class tables, one for XButton and one for XButtonEx. A call
 * from Lua enters a small lambda, which passes the class name and function name to Bind::Do
 * together with the C++ function to run; the wrapper then casts the window to its class and
 * forwards the arguments. XButtonFuncs holds the functions both classes share and is instantiated
 * once for each, so each copy is bound under its own class name. XButtonLua::Open supplies the
 * functions that belong to just one of them.
 */
#include "XUI/Control/XButtonLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XButton.h"
#include "XUI/Control/XButtonEx.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;

// The self check has made sure the window is a T.
template <class T>
T& As(XBaseWindow& window) {
    // A static_cast makes no check at run time, so it is valid only after the self check has
    // matched the window to T's class name.
    return static_cast<T&>(window);
}

// What both buttons have, bound under each class's own name.
template <class T>
struct XButtonFuncs {
    // These wrappers give the bound functions one shape, a window followed by plain arguments,
    // whether they call a method or set a field.
    static void DelBtnSpr(XBaseWindow& w) { As<T>(w).DelBtnSpr(); }
    static void DelUpSpr(XBaseWindow& w) { As<T>(w).DelUpSpr(); }
    static void SetUpSprFrameName(XBaseWindow& w, const char* name) { As<T>(w).SetUpSprFrameName(name); }
    static void SetUpSprByPath(XBaseWindow& w, const char* path) { As<T>(w).SetUpSprByPath(path); }
    static void SetTextColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { As<T>(w).setTextColor(r, g, b); }
    static void SetMoveInfo(XBaseWindow& w, uint32_t frames, float x, float y) { As<T>(w).SetMoveInfo(frames, x, y); }
    static void RestInfo(XBaseWindow& w) { As<T>(w).RestInfo(); }
    static void SetFontSize(XBaseWindow& w, uint8_t size) { As<T>(w).setFontSize(size); }
    static void SetTouchHeight(XBaseWindow& w, float tw, float th) { As<T>(w).SetTouchHeight(tw, th); }
    // The scale changes only when an up sprite is set later.
    static void SetAuto(XBaseWindow& w, uint8_t flag) { As<T>(w).m_byAuto = flag; }
    // Non-zero lets HoldRepeat raise BUTTON_TOUCH while the button is held.
    static void SetTouchEvent(XBaseWindow& w, uint8_t flag) { As<T>(w).m_byTouchEvent = flag; }
    static void SetWERotationAnchor(XBaseWindow& w, float x, float y) { As<T>(w).SetWERotationAnchor(x, y); }
    static void SetRotationInFo(XBaseWindow& w, float angle, uint16_t frames) { As<T>(w).SetRotationInFo(angle, frames); }
    // Takes effect with the next caption that is built, so a script must call it before setText.
    static void SetIsMB(XBaseWindow& w, bool outline) { As<T>(w).m_byMB = outline ? 1 : 0; }

    // Fn is a template argument, so each bound function gets its own instance and the lambda
    // around it needs no capture.
    template <auto Fn>
    static int Lua(lua_State* L, const char* name) {
        return Bind::Do<Fn>(L, T::kControlName, name);
    }

    static void Open(lua_State* L, std::initializer_list<XLuaFunc> own);
};

// The functions are registered under the names their Lua text gives.
#define X_BUTTON_FUNC(Name, Fn) \
    {#Name, [](lua_State* S) { return Lua<Fn>(S, #Name); }}

template <class T>
void XButtonFuncs<T>::Open(lua_State* L, std::initializer_list<XLuaFunc> own) {
    // Each name given here becomes the key scripts use, so its spelling must stay as it is. The
    // entries that point to XBaseWindow need no wrapper, and setText still reaches the button's
    // override because it is virtual.
    XLuaReg::Methods(L, T::kControlName,
                     {X_BUTTON_FUNC(DelBtnSpr, &DelBtnSpr),
                      X_BUTTON_FUNC(DelUpSpr, &DelUpSpr),
                      X_BUTTON_FUNC(SetUpSprFrameName, &SetUpSprFrameName),
                      X_BUTTON_FUNC(SetUpSprByPath, &SetUpSprByPath),
                      X_BUTTON_FUNC(DelSpr, &XBaseWindow::DelSpr),
                      X_BUTTON_FUNC(setText, &XBaseWindow::setText),
                      X_BUTTON_FUNC(setTextByGB2132, &XBaseWindow::setTextByGB2132),
                      X_BUTTON_FUNC(setTextColor, &SetTextColor),
                      X_BUTTON_FUNC(SetMoveInfo, &SetMoveInfo),
                      X_BUTTON_FUNC(RestInfo, &RestInfo),
                      X_BUTTON_FUNC(setFontSize, &SetFontSize),
                      X_BUTTON_FUNC(SetTouchHeight, &SetTouchHeight),
                      X_BUTTON_FUNC(SetAuto, &SetAuto),
                      X_BUTTON_FUNC(SetTouchEvent, &SetTouchEvent),
                      X_BUTTON_FUNC(SetWERotationAnchor, &SetWERotationAnchor),
                      X_BUTTON_FUNC(SetRotationInFo, &SetRotationInFo),
                      X_BUTTON_FUNC(SetIsMB, &SetIsMB)});
    // The class's own functions go into the same table, after the shared ones.
    XLuaReg::Methods(L, T::kControlName, own);
}

using XPush = XButtonFuncs<XButton>;
using XEx = XButtonFuncs<XButtonEx>;

// Shortens the push button wrappers below; it has the same precondition as As.
XButton& Push(XBaseWindow& w) { return As<XButton>(w); }
void DelDownSpr(XBaseWindow& w) { Push(w).DelDownSpr(); }
void DelDiabledSpr(XBaseWindow& w) { Push(w).DelDiabledSpr(); }
void SetDownSprFrameName(XBaseWindow& w, const char* name) { Push(w).SetDownSprFrameName(name); }
void SetDownSprByPath(XBaseWindow& w, const char* path) { Push(w).SetDownSprByPath(path); }
void SetDisabledSprFrameName(XBaseWindow& w, const char* name) { Push(w).SetDisabledSprFrameName(name); }
void SetDisabledSprByPath(XBaseWindow& w, const char* path) { Push(w).SetDisabledSprByPath(path); }
void SetMostPreTouch(XBaseWindow& w, bool every) { Push(w).SetMostPreTouch(every); }
void SetCheckMove(XBaseWindow& w, uint8_t check) { Push(w).SetCheckMove(check); }

// The frame's width and height are called fw and fh because w is already the window.
void SetUpScale9ByFrame(XBaseWindow& w, const char* name, float x, float y, float fw, float fh) {
    As<XButtonEx>(w).SetUpScale9ByFrame(name, x, y, fw, fh);
}
void SetTouchScale(XBaseWindow& w, float scale) { As<XButtonEx>(w).SetTouchScale(scale); }

// Outside XButtonFuncs, Lua must be qualified with the class it belongs to, so each button has its
// own macro. Using the wrong one would check the window against the other class's name.
#define X_PUSH_FUNC(Name, Fn) \
    {#Name, [](lua_State* S) { return XPush::Lua<Fn>(S, #Name); }}
#define X_EX_FUNC(Name, Fn) \
    {#Name, [](lua_State* S) { return XEx::Lua<Fn>(S, #Name); }}

}  // namespace

void XButtonLua::Open(lua_State* L) {
    try {
        // The push button adds its down and disabled pictures, its two touch settings and two
        // setters taken straight from XBaseWindow.
        XPush::Open(L, {X_PUSH_FUNC(DelDownSpr, &DelDownSpr),
                        X_PUSH_FUNC(DelDiabledSpr, &DelDiabledSpr),
                        X_PUSH_FUNC(SetDownSprFrameName, &SetDownSprFrameName),
                        X_PUSH_FUNC(SetDownSprByPath, &SetDownSprByPath),
                        X_PUSH_FUNC(SetDisabledSprFrameName, &SetDisabledSprFrameName),
                        X_PUSH_FUNC(SetDisabledSprByPath, &SetDisabledSprByPath),
                        X_PUSH_FUNC(SetSprByFrameName, &XBaseWindow::SetSprByFrameName),
                        X_PUSH_FUNC(SetSprByPath, &XBaseWindow::SetSprByPath),
                        X_PUSH_FUNC(SetMostPreTouch, &SetMostPreTouch),
                        X_PUSH_FUNC(SetCheckMove, &SetCheckMove)});
        // The extended button adds just the frame and the touch scale.
        XEx::Open(L, {X_EX_FUNC(SetUpScale9ByFrame, &SetUpScale9ByFrame),
                      X_EX_FUNC(SetTouchScale, &SetTouchScale)});
    } catch (...) {
        X_LOG_CATCH();
    }
}

/*
 * Gives Lua scripts six functions on the timer label's class table. A wrapper takes the window as
 * an XBaseWindow, casts it to the timer label and forwards one call, and the two macros pair a
 * wrapper with its script name. Open hands the finished entries to XLuaReg.
 */
#include "XUI/Control/XTimerLabelLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XTimerLabel.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;
constexpr const char* kTimer = "XTimerLabel";

// The self check has made sure the window is a timer label.
XTimerLabel& Timer(XBaseWindow& window) { return static_cast<XTimerLabel&>(window); }

void SetTimer(XBaseWindow& w, uint32_t seconds) { Timer(w).setTimer(seconds); }
void SetFormat(XBaseWindow& w, uint8_t format) { Timer(w).setFormat(format); }
void SetPauseStates(XBaseWindow& w, uint8_t pause) { Timer(w).setPauseStates(pause); }
float GetLeftTimes(XBaseWindow& w) { return Timer(w).getLeftTimes(); }
void StartTimer(XBaseWindow& w) { Timer(w).startTimer(); }
float GetCurTime(XBaseWindow& w) { return Timer(w).getCurTime(); }

// #name supplies both the table key and the name given to the binding, so the two cannot drift
// apart. The lambda captures nothing, which lets it convert to a plain function pointer.
#define X_TIMER_DO(name, fn) {#name, [](lua_State* s) { return Bind::Do<&fn>(s, kTimer, #name); }}
#define X_TIMER_GET(name, fn) {#name, [](lua_State* s) { return Bind::Get<&fn>(s, kTimer, #name); }}

}  // namespace

void XTimerLabelLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kTimer,
                         {X_TIMER_DO(setTimer, SetTimer),
                          X_TIMER_DO(setFormat, SetFormat),
                          X_TIMER_DO(setPauseStates, SetPauseStates),
                          X_TIMER_GET(getLeftTimes, GetLeftTimes),
                          X_TIMER_DO(startTimer, StartTimer),
                          X_TIMER_GET(getCurTime, GetCurTime)});
    } catch (...) {
        X_LOG_CATCH();
    }
}

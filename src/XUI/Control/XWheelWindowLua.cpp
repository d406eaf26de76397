/*
 * Puts seven functions on the wheel's Lua class table, each a Lua function that passes a typed
 * wrapper to XWindowLuaBind. A script sets the image before its anchor, and gives the spin with
 * SetWheelInfo before it calls StartWheel.
 */
#include "XUI/Control/XWheelWindowLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XWheelWindow.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kWheel = "XWheelWindow";

// The self check has made sure the window is a wheel.
XWheelWindow& Wheel(XBaseWindow& window) { return static_cast<XWheelWindow&>(window); }

void SetRadius(XBaseWindow& w, float radius) { Wheel(w).SetRadius(radius); }
void SetPointAngle(XBaseWindow& w, float angle) { Wheel(w).SetPointAngle(angle); }
void SetPointImg(XBaseWindow& w, const char* path) { Wheel(w).SetPointImg(path); }
void SetPointImgByFrame(XBaseWindow& w, const char* frame) { Wheel(w).SetPointImgByFrame(frame); }
// Acts on the pointer sprite there is at the moment and does nothing without one. A new image
// starts with its own anchor, so this has to be called again after each change of image.
void SetPointAnchorPoint(XBaseWindow& w, float x, float y) { Wheel(w).SetPointAnchorPoint(x, y); }
// The three numbers are bytes, so each ranges from 0 to 255.
void SetWheelInfo(XBaseWindow& w, uint8_t turns, uint8_t slot, uint8_t step) { Wheel(w).SetWheelInfo(turns, slot, step); }
// False only pauses: the degrees left and both angles stay, and true goes on from there.
void StartWheel(XBaseWindow& w, bool start) { Wheel(w).StartWheel(start); }

int LuaSetRadius(lua_State* L) { return XWindowLuaBind::Do<&SetRadius>(L, kWheel, "SetRadius"); }
int LuaSetPointAngle(lua_State* L) { return XWindowLuaBind::Do<&SetPointAngle>(L, kWheel, "SetPointAngle"); }
int LuaSetPointImg(lua_State* L) { return XWindowLuaBind::Do<&SetPointImg>(L, kWheel, "SetPointImg"); }
int LuaSetPointImgByFrame(lua_State* L) {
    return XWindowLuaBind::Do<&SetPointImgByFrame>(L, kWheel, "SetPointImgByFrame");
}
int LuaSetPointAnchorPoint(lua_State* L) {
    return XWindowLuaBind::Do<&SetPointAnchorPoint>(L, kWheel, "SetPointAnchorPoint");
}
int LuaSetWheelInfo(lua_State* L) { return XWindowLuaBind::Do<&SetWheelInfo>(L, kWheel, "SetWheelInfo"); }
int LuaStartWheel(lua_State* L) { return XWindowLuaBind::Do<&StartWheel>(L, kWheel, "StartWheel"); }

}  // namespace

void XWheelWindowLua::Open(lua_State* L) {
    try {
        // The table key and the name inside each Lua function are separate texts that must be kept
        // the same.
        XLuaReg::Methods(L, kWheel,
                         {{"SetRadius", &LuaSetRadius},
                          {"SetPointAngle", &LuaSetPointAngle},
                          {"SetPointImg", &LuaSetPointImg},
                          {"SetPointImgByFrame", &LuaSetPointImgByFrame},
                          {"SetPointAnchorPoint", &LuaSetPointAnchorPoint},
                          {"SetWheelInfo", &LuaSetWheelInfo},
                          {"StartWheel", &LuaStartWheel}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

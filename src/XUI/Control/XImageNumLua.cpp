/*
 * Lets Lua scripts drive an image number control through the class table "XImageNum". Calls with
 * optional arguments have handlers of their own, which check the arguments with XLuaArgs and then
 * read them by stack index. The plain setters and the getter go through the XWindowLuaBind
 * templates, each given a small adapter over the base window. Open must run on a Lua state whose
 * class table is already registered, since it only adds methods to it.
 */
#include "XUI/Control/XImageNumLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XImageNum.h"
#include "XUI/XWindowLuaBind.h"

namespace {

constexpr const char* kNum = "XImageNum";

// The self check has made sure the window is an image number.
XImageNum& Num(XBaseWindow& window) { return static_cast<XImageNum&>(window); }

// The adapters take the base window so that the shared binding templates can call them; the cast
// to the control happens in Num alone.
void SetOffSetX(XBaseWindow& w, float pixels) { Num(w).SetOffSetX(pixels); }
int GetNum(XBaseWindow& w) { return Num(w).GetNum(); }
void ReSetNum(XBaseWindow& w) { Num(w).ReSetNum(); }
void SetChangeSpeed(XBaseWindow& w, float share) { Num(w).SetChangeSpeed(share); }

// The set is 0 when left out.
int LuaInitImage(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table(kNum).String().Number(true).End()) return args.Fail("InitImage");
    try {
        // InitImage is static, so index 1 holds the class table and not an object; the name is at
        // 2 and the set at 3.
        const bool bDone = XImageNum::InitImage(XLuaArgs::Str(L, 2), XLuaArgs::Int<uint8_t, uint32_t>(L, 3, 0));
        lua_pushboolean(L, bDone ? 1 : 0);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    // After an exception the script gets no value, which reads as nil, while a refused call gives
    // false.
    return 0;
}

// The roll is on and the set 0 when left out.
int LuaSetNum(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self(kNum).Number().Boolean(true).Number(true).End()) return args.Fail("SetNum");
    XImageNum* pNum = XLuaArgs::SelfOf<XImageNum>(L, "SetNum");
    try {
        // The object is at index 1, so a script call with only the number 5 becomes SetNum(5,
        // true, 0).
        const bool bDone = pNum->SetNum(XLuaArgs::Int<int32_t>(L, 2), XLuaArgs::Bool(L, 3, true),
                                        XLuaArgs::Int<uint8_t, uint32_t>(L, 4, 0));
        lua_pushboolean(L, bDone ? 1 : 0);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The text goes to the target when the flag is left out.
int LuaSetStr(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self(kNum).String().Boolean(true).End()) return args.Fail("SetStr");
    XImageNum* pNum = XLuaArgs::SelfOf<XImageNum>(L, "SetStr");
    try {
        const bool bDone = pNum->SetStr(XLuaArgs::Str(L, 2), XLuaArgs::Bool(L, 3, true));
        lua_pushboolean(L, bDone ? 1 : 0);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaSetOffSetX(lua_State* L) { return XWindowLuaBind::Do<&SetOffSetX>(L, kNum, "SetOffSetX"); }
int LuaGetNum(lua_State* L) { return XWindowLuaBind::Get<&GetNum>(L, kNum, "GetNum"); }
int LuaReSetNum(lua_State* L) { return XWindowLuaBind::Do<&ReSetNum>(L, kNum, "ReSetNum"); }
int LuaSetChangeSpeed(lua_State* L) { return XWindowLuaBind::Do<&SetChangeSpeed>(L, kNum, "SetChangeSpeed"); }

}  // namespace

void XImageNumLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kNum,
                         {{"InitImage", &LuaInitImage},
                          {"SetOffSetX", &LuaSetOffSetX},
                          {"GetNum", &LuaGetNum},
                          {"SetNum", &LuaSetNum},
                          {"SetStr", &LuaSetStr},
                          {"ReSetNum", &LuaReSetNum},
                          {"SetChangeSpeed", &LuaSetChangeSpeed}});
    } catch (...) {
        X_LOG_CATCH();
    }
}

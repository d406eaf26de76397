/*
 * Exposes the Java bridge's outgoing calls to Lua as functions of the class table XSdkManager. An
 * entry checks its arguments, calls the matching static method and returns to the script. Plain
 * and WithText carry the entries that take nothing or one text; the others spell out the same
 * pattern. C++ exceptions are logged and stopped in the entries, so none unwinds through the Lua
 * interpreter's own frames.
 */
#include "SDK/XSdkManagerLua.h"

#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"

namespace {

constexpr const char* kClass = "XSdkManager";

// The argument checks run before the try blocks: a refusal leaves through a
// Lua error.

int Plain(lua_State* L, const char* name, void (*call)()) {
    XLuaArgs args(L);
    if (!args.Table(kClass).End()) return args.Fail(name);
    // Were the check inside this block, catch (...) could also swallow the Lua error of a refusal,
    // since a Lua library built as C++ raises its errors as exceptions.
    try {
        call();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int WithText(lua_State* L, const char* name, void (*call)(const char*)) {
    XLuaArgs args(L);
    if (!args.Table(kClass).String().End()) return args.Fail(name);
    try {
        // Index 1 holds the class table that the colon call passes, so the script's own first
        // argument is at 2.
        call(XLuaArgs::Str(L, 2));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaOnUnregisterGame(lua_State* L) { return Plain(L, "OnUnregisterGame", XSdkManager::OnUnregisterGame); }
int LuaShowMessageBlockDialog(lua_State* L) {
    return Plain(L, "ShowMessageBlockDialog", XSdkManager::ShowMessageBlockDialog);
}
int LuaRegisterGCM(lua_State* L) { return Plain(L, "RegisterGCM", XSdkManager::RegisterGCM); }
int LuaUnRegisterGCM(lua_State* L) { return Plain(L, "UnRegisterGCM", XSdkManager::UnRegisterGCM); }
int LuaShowBrowser(lua_State* L) { return WithText(L, "ShowBrowser", XSdkManager::ShowBrowser); }
int LuaShowGoogleShop(lua_State* L) { return WithText(L, "ShowGoogleShop", XSdkManager::ShowGoogleShop); }

int LuaShowUIMail(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table(kClass).String().String().String().End()) return args.Fail("ShowUIMail");
    try {
        XSdkManager::ShowUIMail(XLuaArgs::Str(L, 2), XLuaArgs::Str(L, 3), XLuaArgs::Str(L, 4));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaPushInviteMessage(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table(kClass).String().Number().End()) return args.Fail("PushInviteMessage");
    try {
        XSdkManager::PushInviteMessage(XLuaArgs::Str(L, 2), XLuaArgs::Int<int>(L, 3));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int LuaGetVersion(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Table(kClass).End()) return args.Fail("getVersion");
    const char* szVersion = nullptr;
    try {
        szVersion = XSdkManager::getVersion();
    } catch (...) {
        X_LOG_CATCH();
    }
    // A null version, from an activity without the method or after a caught exception, reaches the
    // script as nil; one value is returned either way.
    tolua_pushstring(L, szVersion);
    return 1;
}

}  // namespace

int tolua_XSdkManager_open(lua_State* L) {
    try {
        XLuaReg::Class(L, kClass, "",
                       {{"OnUnregisterGame", LuaOnUnregisterGame},
                        {"ShowMessageBlockDialog", LuaShowMessageBlockDialog},
                        {"ShowUIMail", LuaShowUIMail},
                        {"PushInviteMessage", LuaPushInviteMessage},
                        {"ShowBrowser", LuaShowBrowser},
                        {"ShowGoogleShop", LuaShowGoogleShop},
                        {"getVersion", LuaGetVersion},
                        {"RegisterGCM", LuaRegisterGCM},
                        {"UnRegisterGCM", LuaUnRegisterGCM}});
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

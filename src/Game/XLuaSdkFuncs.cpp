/*
 * Passes script calls on to the SDK manager, the event manager and the exit flag. The functions
 * return no value, so a script cannot tell a call refused for its argument count from one that
 * went through.
 */
#include "Game/XLuaSdkFuncs.h"

#include <lua.hpp>

#include "Game/XGameStateManger.h"
#include "Game/XLuaGlobalArgs.h"
#include "SDK/XSdkManager.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"

int XLuaSdkFuncs::SureExitGame(lua_State*) {
    // Only raises a flag; the script call itself returns normally.
    XGameStateManger::m_byNextFrameExitGame.store(255, std::memory_order_release);
    return 0;
}

int XLuaSdkFuncs::SendCharge(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 1, "[SendCharge] lua param must be 1!")) return 0;
    XSdkManager::SendCharge(XLuaGlobalArgs::Int(L, 1));
    // Runs after the request was handed over, whatever became of it, as no result is checked.
    XEventManger::ExecuteEvent(CHARGE_EVENT, 0, "", 0);
    return 0;
}

int XLuaSdkFuncs::GetSeverListInfo(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, "[GetSeverListInfo] lua param must be 2!")) return 0;
    XSdkManager::SetZoneID(XLuaGlobalArgs::Int(L, 1));
    lua_tostring(L, 2);  // read, as it always was, and not used
    return 0;
}

int XLuaSdkFuncs::StartSDK(lua_State*) {
    XSdkManager::StartSDKLogin();
    return 0;
}

int XLuaSdkFuncs::SetImageView(lua_State* L) {
    if (!XLuaGlobalArgs::Count(L, 2, "<-- ERROR -->[SetImageView] param must be 2!")) return 0;
    // Null when the argument is neither a string nor a number; the SDK manager then gets an empty
    // path.
    const char* path = lua_tostring(L, 1);
    XSdkManager::SetImageView(path ? path : "", XLuaGlobalArgs::Int(L, 2));
    return 0;
}

int XLuaSdkFuncs::PlayCaricatureVideo(lua_State*) {
    XSdkManager::PlayVideo("video");
    return 0;
}

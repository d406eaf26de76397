#include "Game/XLuaSdkFuncs.h"

#include <lua.hpp>

#include "Game/XLuaArgs.h"

int XLuaSdkFuncs::SureExitGame(lua_State*) {
    // seam: XGameStateManger::m_byNextFrameExitGame = 255 once the state manager has it
    return 0;
}

int XLuaSdkFuncs::SendCharge(lua_State* L) {
    if (!XLuaArgs::Count(L, 1, "[SendCharge] lua param must be 1!")) return 0;
    // seam: XSdkManager::SendCharge(id), then ExecuteEvent(45, 0, "", 0), once the bridge and the bus land
    return 0;
}

int XLuaSdkFuncs::GetSeverListInfo(lua_State* L) {
    if (!XLuaArgs::Count(L, 2, "[GetSeverListInfo] lua param must be 2!")) return 0;
    // seam: XSdkManager::SetZoneID(zone id) once the bridge lands; the text is read and not used
    lua_tostring(L, 2);
    return 0;
}

int XLuaSdkFuncs::StartSDK(lua_State*) {
    // seam: XSdkManager::StartSDKLogin() once the bridge lands
    return 0;
}

int XLuaSdkFuncs::SetImageView(lua_State* L) {
    if (!XLuaArgs::Count(L, 2, "<-- ERROR -->[SetImageView] param must be 2!")) return 0;
    // seam: XSdkManager::SetImageView(path, value) once the bridge lands
    return 0;
}

int XLuaSdkFuncs::PlayCaricatureVideo(lua_State*) {
    // seam: XSdkManager::PlayVideo("video") once the bridge lands
    return 0;
}

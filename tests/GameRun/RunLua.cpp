// The test's own Lua functions for the scripted run: what a player and the
// clock do to the running game, and what the scenario reads that the game's
// API does not give it.
#include <lua.hpp>

#include <string>
#include <thread>

#include "Game/XLoginState.h"
#include "GameRun/RunStage.h"
#include "Role/XRole.h"
#include "SDK/XSdkManager.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XMap.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/XBaseWindow.h"
#include "engine/base/Touch.h"
#include "engine/text/LabelTTF.h"

namespace xtest {

RunStage* RunStage::s_pRunning = nullptr;

namespace {

int Number(lua_State* L, lua_Number value) {
    lua_pushnumber(L, value);
    return 1;
}

XLoginState* Login() {
    return dynamic_cast<XLoginState*>(XGameStateManger::GetGameState(XGameStateManger::GS_LOGIN));
}

// Frames(n [, ticks]): n director frames, each `ticks` logic ticks long (1).
int Frames(lua_State* L) {
    const int n = int(luaL_checknumber(L, 1));
    const int ticks = int(luaL_optnumber(L, 2, 1));
    for (int i = 0; i < n; ++i) RunStage::s_pRunning->RunFrame(ticks);
    return 0;
}

int Clock(lua_State* L) { return Number(L, XSingleton<XDirector>::InstancePtr()->GetGameClock()); }
int Ticks(lua_State* L) { return Number(L, RunStage::TicksRun()); }
int LoadPerc(lua_State* L) { return Number(L, g_byLoadPerc); }
int LoginCounter(lua_State* L) { return Number(L, Login() ? Login()->m_byCounter : -1); }

int LoginPercent(lua_State* L) {
    const XLoginState* pLogin = Login();
    lua_pushstring(L, pLogin && pLogin->m_pPercent ? pLogin->m_pPercent->getString().c_str() : "(none)");
    return 1;
}

// The loading window as "<bar value> <shown>", "none" without its bar.
int Loading(lua_State* L) {
    if (!g_pLoading || !g_pProgressbar) {
        lua_pushstring(L, "none");
        return 1;
    }
    const std::string szState =
        std::to_string(g_pProgressbar->m_dwValue) + (g_pLoading->IsShown() ? " shown" : " hidden");
    lua_pushstring(L, szState.c_str());
    return 1;
}

// The protocol description the stage held back is loaded.
int ProtocolReady(lua_State*) {
    XSingleton<XProtocol>::InstancePtr()->m_byLoadState.store(XProtocol::LOAD_DONE);
    return 0;
}

// LoginFromThread(account, token): the publisher's login succeeds on a thread
// of its own, which has ended when this returns.
int LoginFromThread(lua_State* L) {
    const std::string szAccount = luaL_checkstring(L, 1);
    const std::string szToken = luaL_checkstring(L, 2);
    std::thread([&szAccount, &szToken] { XSdkManager::OnLoginSuc(szAccount.c_str(), szToken.c_str()); }).join();
    return 0;
}

int SetEdition(lua_State* L) {
    g_wChannelNum = uint16_t(luaL_checknumber(L, 1));
    return 0;
}

// MapObjects([roleId]): the objects on the current state's map, or its roles
// of that role id; -1 when it has no map.
int MapObjects(lua_State* L) {
    const XMap* pMap = XGameStateManger::GetCurrMap();
    if (!pMap) return Number(L, -1);
    const bool bAll = lua_isnoneornil(L, 1);
    const lua_Number wanted = bAll ? 0 : luaL_checknumber(L, 1);
    int n = 0;
    for (XMapObj* pObj = pMap->m_pHead; pObj; pObj = pObj->m_pLinkNext) {
        const XRole* pRole = dynamic_cast<XRole*>(pObj);
        n += bAll || (pRole && pRole->m_wRoleID == wanted);
    }
    return Number(L, n);
}

// Touch(phase, x, y): the game layer gets a touch at (x, y) of the screen,
// design units from its top left, as the director's dispatcher gives it; for
// "began", whether it was taken.
int Touch(lua_State* L) {
    static eng::Touch s_oTouch;
    const std::string szPhase = luaL_checkstring(L, 1);
    s_oTouch.setTouchInfo(0, float(luaL_checknumber(L, 2)), float(luaL_checknumber(L, 3)));
    HelloWorld* pLayer = RunStage::s_pRunning->m_pLayer;
    if (szPhase == "began") {
        lua_pushboolean(L, pLayer->ccTouchBegan(&s_oTouch, nullptr));
        return 1;
    }
    if (szPhase == "moved")
        pLayer->ccTouchMoved(&s_oTouch, nullptr);
    else
        pLayer->ccTouchEnded(&s_oTouch, nullptr);
    return 0;
}

}  // namespace

void RunStage::OpenRunFunctions(lua_State* L) {
    const luaL_Reg aFunctions[] = {
        {"Frames", Frames},         {"Clock", Clock},           {"Ticks", Ticks},
        {"LoadPerc", LoadPerc},     {"LoginCounter", LoginCounter}, {"LoginPercent", LoginPercent},
        {"Loading", Loading},
        {"ProtocolReady", ProtocolReady}, {"LoginFromThread", LoginFromThread}, {"SetEdition", SetEdition},
        {"MapObjects", MapObjects}, {"Touch", Touch},
    };
    for (const luaL_Reg& f : aFunctions) lua_register(L, f.name, f.func);
}

}  // namespace xtest

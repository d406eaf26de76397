/*
 * Brings the engine's Lua state into use and lets a script decide whether the game goes on. The
 * first LoadScript takes the state, registers the bound functions, sets the edition globals, runs
 * the start script and then calls GameScript.OnLoad; once the state is held, later calls go
 * straight to OnLoad. m_pLuaState records that the state was taken, m_byLoaded that a load reached
 * its end. Script errors come back as false or 0 after being logged.
 */
#include "Game/GameScriptManger.h"

#include "Game/XGameScriptOpen.h"
#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XNumCast.h"
#include "XHelper/XLua/XLuaCall.h"
#include "XHelper/XLua/XLuaStackTop.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"

namespace {

const char kFailed[] = "GameScriptManger::LoadScript Faild!";

}  // namespace

GameScriptManger::GameScriptManger() : m_pLuaState(nullptr), m_byLoaded(0) { XMemLog::m_dwNew += sizeof(*this); }

GameScriptManger::~GameScriptManger() { XMemLog::m_dwNew -= sizeof(*this); }

int GameScriptManger::LoadScript(const char* path) {
    try {
        if (!m_pLuaState) {
            if (!TakeState()) {
                XDirector::DebugLog(kFailed);
                return 0;
            }
            // A null or empty path skips the start script and goes on to OnLoad.
            if (path && *path && !RunStartScript(path)) return 0;
        }
        int nAnswer = 0;
        if (!CallOnLoad(nAnswer)) return 0;
        // Runs once, after the first OnLoad that succeeds; that OnLoad therefore runs before this
        // global is set here.
        if (m_byLoaded == 0) SetGlobalNumber(m_pLuaState, "g_IsSDKVersion", 1);
        m_byLoaded = 255;
        // Any non-zero answer becomes 1, so -3 gives 1. A missing OnLoad gives 0, although the
        // load still counts as finished.
        return nAnswer != 0 ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

void GameScriptManger::LuaGC() {
    try {
        if (m_pLuaState) lua_gc(m_pLuaState, LUA_GCCOLLECT, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

const char* GameScriptManger::StartScript(uint16_t wChannel) {
    switch (wChannel) {
        case 2:
            return "Script_pallu/GameInit_pallu.lua";
        case 3:
            return "Script_tw/GameInit_tw.lua";
        case 4:
            return "Script_th/GameInit_th.lua";
        case 5:
            return "Script_en/GameInit_en.lua";
        // Channels without an edition of their own, such as 0, 1 or 9, share the default script.
        default:
            return "Script/GameInit.lua";
    }
}

bool GameScriptManger::TakeState() {
    try {
        eng::LuaEngine* pEngine = eng::LuaEngine::getInstance();
        lua_State* L = pEngine ? pEngine->getLuaState() : nullptr;
        if (!L) return false;
        m_pLuaState = L;
        // Registered before the start script runs, so that its code finds the functions.
        tolua_GameScript_Open(L);
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

bool GameScriptManger::RunStartScript(const char* path) {
    try {
        eng::FileUtils* pUtils = eng::FileUtils::getInstance();
        unsigned long dwSize = 0;
        unsigned char* pData = pUtils->getFileData(path, "rt", &dwSize);
        if (!pData) {
            XDirector::DebugLog(kFailed);
            return false;
        }
        // Set before the chunk runs, so its top-level code can already read them.
        if (m_byLoaded == 0) SetEditionGlobals();
        lua_State* L = m_pLuaState;
        XLuaStackTop top(L);
        // A chunk that fails to compile is not called. The path doubles as the chunk name in Lua's
        // error messages.
        const bool bRan = luaL_loadbuffer(L, reinterpret_cast<const char*>(pData), dwSize, path) == 0 &&
                          XLuaCall::Call(L, 0, LUA_MULTRET);
        // The source bytes are no longer needed once luaL_loadbuffer has returned.
        pUtils->delFileData(pData);
        if (bRan) return true;
        XDirector::DebugLog("GameScriptManger::LoadScript luaL_dofile [%s] Faild, Error Info is [%s]", path,
                            XLuaCall::Message(L));
        XDirector::DebugLog(kFailed);
        return false;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

void GameScriptManger::SetEditionGlobals() {
    try {
        SetGlobalNumber(m_pLuaState, "g_wChannelNum", g_wChannelNum);
        SetGlobalNumber(m_pLuaState, "g_wCharge", g_wCharge);
        SetGlobalNumber(m_pLuaState, "g_TargType", 2);
        SetGlobalNumber(m_pLuaState, "g_plLgoinType", XSdkManager::m_byplLgoinType);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool GameScriptManger::CallOnLoad(int& nAnswer) {
    try {
        lua_State* L = m_pLuaState;
        XLuaStackTop top(L);
        nAnswer = 0;
        lua_getglobal(L, "GameScript");
        // Indexing nil would raise a Lua error, so the table is checked first. Without it the
        // answer stays 0 and the step still counts as successful.
        if (!lua_istable(L, -1)) return true;
        lua_getfield(L, -1, "OnLoad");
        if (!lua_isfunction(L, -1)) return true;
        if (!XLuaCall::Call(L, 0, 1)) {
            XDirector::DebugLog("GameScriptManger::LoadScript call OnLoad Faild, Error info is[%s]!!!",
                                XLuaCall::Message(L));
            XDirector::DebugLog(kFailed);
            return false;
        }
        // lua_isnumber also accepts a string that converts, such as "1"; nil fails the load.
        if (!lua_isnumber(L, -1)) {
            XDirector::DebugLog(kFailed);
            return false;
        }
        nAnswer = XNumCast<int>(lua_tonumber(L, -1));
        return true;
    } catch (...) {
        X_LOG_CATCH();
        return false;
    }
}

void GameScriptManger::SetGlobalNumber(lua_State* L, const char* name, lua_Number value) {
    try {
        lua_pushnumber(L, value);
        // Pops the pushed value, so the stack ends at its former height.
        lua_setglobal(L, name);
    } catch (...) {
        X_LOG_CATCH();
    }
}

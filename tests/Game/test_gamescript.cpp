// The Lua host: the start script's load, OnLoad's answers, the edition globals
// and the registered API.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <string>

#include "Game/ScriptHostStage.h"
#include "XHelper/XTable/XEdition.h"
#include "SDK/XSdkManager.h"
#include "support/LogCapture.h"

namespace {

// Drives GameScriptManger::LoadScript with small packed scripts and checks its result, its log
// lines and the globals left in the Lua state. The first call on a host takes the engine's state,
// registers the API and, given a path, runs that file; a later call runs no file and only asks
// GameScript.OnLoad again. Tests that change the edition values set them back at the end, since
// these outlive the fixture. The text here is the line logged when a load fails.
const char kFailed[] = "GameScriptManger::LoadScript Faild!";

class GameScriptTest : public xtest::ScriptHostStage {};

// A number from OnLoad becomes 1 or 0 without a log line: 7.5 gives 1. A result of nil or a table,
// a Lua error and a script that does not parse give 0 and log the failure. A GameScript or OnLoad
// of the wrong type gives 0 silently.
TEST_F(GameScriptTest, OnLoadAnswers) {
    struct Case {
        const char* szScript;
        int nResult;
        const char* szLog;  // a line the call logs; null: it logs nothing
    };
    const Case aCases[] = {
        {"GameScript = { OnLoad = function() return 1 end }", 1, nullptr},
        {"GameScript = { OnLoad = function() return 7.5 end }", 1, nullptr},
        {"GameScript = { OnLoad = function() return 0 end }", 0, nullptr},
        {"GameScript = { OnLoad = function() return nil end }", 0, kFailed},
        {"GameScript = { OnLoad = function() return {} end }", 0, kFailed},
        {"GameScript = { OnLoad = function() error('not ready') end }", 0,
         "GameScriptManger::LoadScript call OnLoad Faild, Error info is[[string \"Script/GameInit.lua\"]:1: not ready]!!!"},
        {"GameScript = { OnLoad = 3 }", 0, nullptr},
        {"GameScript = 3", 0, nullptr},
        {"GameScript = {", 0, "GameScriptManger::LoadScript luaL_dofile [Script/GameInit.lua] Faild, Error Info is ["},
    };
    for (const Case& c : aCases) {
        // Each row needs a fresh state and a new host: a used host would skip the file, and an old
        // GameScript could answer for it.
        eng::LuaEngine::purgeInstance();
        GameScriptManger oHost;
        PackScripts({{"Script/GameInit.lua", c.szScript}});
        xtest::LogCapture log;
        EXPECT_EQ(oHost.LoadScript("Script/GameInit.lua"), c.nResult) << c.szScript;
        if (c.szLog) {
            EXPECT_TRUE(log.contains(c.szLog)) << c.szScript;
            EXPECT_TRUE(log.contains(kFailed)) << c.szScript;
        } else {
            // The message is built only when the check fails, so front() is not called on an empty
            // log.
            EXPECT_TRUE(log.lines().empty()) << c.szScript << ": " << log.lines().front();
        }
        EXPECT_EQ(oHost.m_pLuaState, eng::LuaEngine::getInstance()->getLuaState());
    }
}

TEST_F(GameScriptTest, AnEmptyFirstPathRegistersButSetsNoEditionGlobal) {
    g_wChannelNum = 3;
    EXPECT_EQ(m_oHost.LoadScript(""), 0);
    // 255 is seen after a call that ran no file, 0 after a first call whose file failed.
    EXPECT_EQ(m_oHost.m_byLoaded, 255);
    EXPECT_EQ(Global("g_IsSDKVersion"), 1);
    for (const char* szName : {"g_wChannelNum", "g_wCharge", "g_TargType", "g_plLgoinType"})
        EXPECT_EQ(Global(szName), -1) << szName;
    EXPECT_EQ(Global("GS_EVENTSIZ"), 4);  // the API is there all the same
    g_wChannelNum = 0;
}

TEST_F(GameScriptTest, EditionGlobalsComeBeforeTheScriptAndTheSdkMarkAfterItsFirstOnLoad) {
    g_wChannelNum = 5;
    g_wCharge = 9;
    XSdkManager::m_byplLgoinType = 2;
    // Each global gets a decimal digit: 5 * 1000 + 9 * 100 + 2 * 10 + 2 = 5922, so g_TargType is
    // 2. A global still nil at this point would be an arithmetic error and fail the load.
    PackScripts({{"Script_en/GameInit_en.lua",
                  "seen = g_wChannelNum * 1000 + g_wCharge * 100 + g_TargType * 10 + g_plLgoinType\n"
                  "GameScript = { OnLoad = function() return g_IsSDKVersion == nil and 1 or 0 end }"}});
    EXPECT_EQ(m_oHost.LoadScript(GameScriptManger::StartScript(g_wChannelNum)), 1);
    EXPECT_EQ(Global("seen"), 5922);
    EXPECT_EQ(Global("g_IsSDKVersion"), 1);
    // The file is not run again but OnLoad is, and with g_IsSDKVersion now 1 it returns 0.
    EXPECT_EQ(m_oHost.LoadScript(""), 0);  // OnLoad now sees the mark
    g_wChannelNum = 0;
    g_wCharge = 0;
    XSdkManager::m_byplLgoinType = 0;
}

TEST_F(GameScriptTest, OnlyTheFirstCallLoadsAFile) {
    // The first file does not parse, yet it uses up the host's one load. Second.lua would answer 1
    // if it ran, so a 0 shows that it was skipped.
    PackScripts({{"Script/GameInit.lua", "GameScript = {"},
                 {"Script/Second.lua", "GameScript = { OnLoad = function() return 1 end }"}});
    EXPECT_EQ(m_oHost.LoadScript("Script/GameInit.lua"), 0);
    EXPECT_EQ(m_oHost.m_byLoaded, 0);
    xtest::LogCapture log;
    EXPECT_EQ(m_oHost.LoadScript("Script/Second.lua"), 0);  // not loaded: only OnLoad is looked for
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(m_oHost.m_byLoaded, 255);
}

TEST_F(GameScriptTest, AMissingScriptFailsAndTheStateStaysTaken) {
    xtest::LogCapture log;
    EXPECT_EQ(m_oHost.LoadScript("Script/GameInit.lua"), 0);
    EXPECT_EQ(log.lines().back(), kFailed);
    EXPECT_NE(m_oHost.m_pLuaState, nullptr);
    EXPECT_EQ(m_oHost.m_byLoaded, 0);
}

TEST_F(GameScriptTest, StartScriptsByEdition) {
    struct Case {
        uint16_t wChannel;
        const char* szPath;
    };
    // 0 and 100 have no script of their own and get the plain one.
    const Case aCases[] = {{2, "Script_pallu/GameInit_pallu.lua"}, {3, "Script_tw/GameInit_tw.lua"},
                           {4, "Script_th/GameInit_th.lua"},       {5, "Script_en/GameInit_en.lua"},
                           {0, "Script/GameInit.lua"},             {100, "Script/GameInit.lua"}};
    for (const Case& c : aCases) EXPECT_STREQ(GameScriptManger::StartScript(c.wChannel), c.szPath) << c.wChannel;
}

TEST_F(GameScriptTest, TheLeastClassesAreRegisteredOnTheirBases) {
    ASSERT_EQ(m_oHost.LoadScript(""), 0);
    lua_State* L = m_oHost.m_pLuaState;
    struct Case {
        const char* szClass;
        const char* szBase;
    };
    const Case aCases[] = {
        {"XMap", nullptr},           {"XIZMap", "XMap"},          {"XGameStateManger", nullptr},
        {"XGameSateBase", nullptr},  {"XCityState", "XGameSateBase"}, {"XEventsIZState", "XGameSateBase"},
        {"XRole", nullptr},          {"XUIManger", nullptr},      {"XBaseWindow", nullptr},
        {"XPanel", "XBaseWindow"},   {"XLabel", "XBaseWindow"},   {"XInputText", "XBaseWindow"},
        {"XTimerLabel", "XBaseWindow"}, {"XScreen", "XBaseWindow"},
    };
    int nDummy = 0;
    for (const Case& c : aCases) {
        lua_getglobal(L, c.szClass);
        EXPECT_TRUE(lua_istable(L, -1)) << c.szClass;
        lua_pop(L, 1);
        if (!c.szBase) continue;
        tolua_Error err;
        // Pushed as the derived class and tested against the base, which passes only if the
        // inheritance was registered. The check goes by type and does not read the int behind the
        // pointer.
        tolua_pushusertype(L, &nDummy, c.szClass);
        EXPECT_TRUE(tolua_isusertype(L, lua_gettop(L), c.szBase, 0, &err)) << c.szClass;
        lua_pop(L, 1);
    }
    // layers and states are globals so that Global can read them afterwards; a failed assert makes
    // luaL_dostring return non-zero.
    ASSERT_EQ(luaL_dostring(L,
                            "layers = 0\n"
                            "for i = 0, 11 do if _G['enWindowLayer_' .. i] == i then layers = layers + 1 end end\n"
                            "assert(enWindowLayer_12 == nil)\n"
                            "states = GS_LOGIN + GS_SELECTROLE * 10 + GS_CITY * 100 + GS_INSTZONE * 1000\n"
                            "assert(type(ConnectToServer) == 'function' and type(nativeGetIZGuardInfo) == 'function')\n"
                            "assert(CONNECTSERVER_FAILD == 5 and type(RegEvent) == 'function')\n"
                            "assert(type(RegS_Timer) == 'function' and type(DelTimer) == 'function')"),
              0)
        << lua_tostring(L, -1);
    EXPECT_EQ(Global("layers"), 12);
    // GS_LOGIN 0, GS_SELECTROLE 1, GS_CITY 2 and GS_INSTZONE 3 add up as 0 + 10 + 200 + 3000.
    EXPECT_EQ(Global("states"), 3210);
}

}  // namespace

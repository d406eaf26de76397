#pragma once
// The stage of the scripted run: the game layer on the running scene of the
// headless GL director (GameScene's stage), over the run's fixtures: the
// tables of the table fixtures with the run's own towns and dungeon, and the
// pack the packer made with the start script, the loading layout, the
// protocol description and the Core pictures. The run's Lua scenario gets a
// few functions of the test's own (RunLua.cpp) to step the director's frames on
// the manual clock, read what it cannot ask the game for, touch the screen
// and log in from another thread.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <string>
#include <thread>

#include "Game/GameScriptManger.h"
#include "Game/XGameSateBase.h"
#include "Game/XGameStateManger.h"
#include "Game/XSelRoleState.h"
#include "GameScene/GameStage.h"
#include "XHelper/XPackage.h"
#include "XMap/XCreateRoleMap.h"
#include "XNet/XOffLine.h"
#include "XNet/XProtocol.h"
#include "support/LogCapture.h"
#include "support/LuaEval.h"

namespace xtest {

inline std::string RunFixtureDir() { return XC_BINARY_DIR "/tests/GameRun/fixtures/run"; }
inline std::string RunScenario() { return XC_SOURCE_DIR "/tests/GameRun/run.lua"; }

class RunStage : public GameStage {
public:
    // The stage the Lua functions act on while a run is under way.
    static RunStage* s_pRunning;

    // One director frame `ticks` logic ticks after the last. The game's clock
    // is the shared director's: it moves on by the frame's time first, as a
    // director's own clock does before its ticks.
    void RunFrame(int ticks) {
        const uint64_t qwStep = uint64_t(ticks) * kTickMicros;
        eng::TimeVal stNow;
        eng::TimeVal::now(stNow);
        const uint64_t qwNow = uint64_t(stNow.tv_sec) * 1000000u + uint64_t(stNow.tv_usec);
        XSingleton<XDirector>::InstancePtr()->run(eng::TimeVal::fromMicros(qwNow + qwStep));
        FrameAfter(qwStep);
    }
    // The ticks the stage's director has run.
    static uint32_t TicksRun() { return static_cast<XDirector*>(eng::Director::getInstance())->GetTicksRun(); }

    HelloWorld* m_pLayer = nullptr;

protected:
    RunStage() {
        ResetHost();
        s_pRunning = this;
    }

    ~RunStage() override {
        s_pRunning = nullptr;
        // Nothing of this run is left for the next: maps and roles go back
        // with the reload, the states with their slots.
        if (m_pLayer) {
            LogCapture quiet;
            XGameStateManger::OnResetLoadInfo(false);
        }
        // The role selection keeps its map through reloads: it goes here.
        auto* pSelect = dynamic_cast<XSelRoleState*>(XGameStateManger::m_GameState[XGameStateManger::GS_SELECTROLE]);
        if (pSelect && pSelect->m_pMap) {
            pSelect->OnRealse();
            pSelect->m_pMap->release();
            pSelect->m_pMap = nullptr;
        }
        for (XGameSateBase*& state : XGameStateManger::m_GameState) {
            delete state;
            state = nullptr;
        }
        // The next load of the description in this process starts from none.
        if (m_bProtocolLoaded) {
            XProtocol* pProto = XSingleton<XProtocol>::InstancePtr();
            pProto->m_byLoadState.store(XProtocol::LOAD_DONE);
            pProto->Release();
        }
        ResetHost();
    }

    // The packs on the run's fixture pack, the application package on its
    // tables, the game layer on the scene, the test's functions in its Lua
    // state and the scenario's legs defined. The protocol description is held
    // back as not yet loaded (after its load has been seen to succeed), so
    // that the run sees the login counter wait for it.
    void StartRun() {
        plat::setPackageRoot(RunFixtureDir() + "/app");
        CopyToData(RunFixtureDir() + "/full.xpf", "full.xpf");
        CopyToData(RunFixtureDir() + "/XPF.lst", "XPF.lst");
        CopyToData(TableFixtureDir() + "/data/ServerList.xls", "ServerList.xls");
        XSingleton<XPackage>::InstancePtr()->SetInfo((m_oRoots.sdcardDir() + "/data").c_str(), "full", "patch", "");
        m_pLayer = AddGameLayer();
        ASSERT_NE(m_pLayer, nullptr);
        XProtocol* pProto = XSingleton<XProtocol>::InstancePtr();
        const auto Loading = [pProto] { return pProto->m_byLoadState < XProtocol::LOAD_FAILED; };
        for (int i = 0; i < 20000 && Loading(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(int(pProto->m_byLoadState), int(XProtocol::LOAD_DONE)) << "the fixture's protocol description loads";
        m_bProtocolLoaded = true;
        pProto->m_byLoadState.store(XProtocol::LOAD_NONE);
        g_byOffLine = 0;  // online: the town reports its moves
        L = eng::LuaEngine::getInstance()->getLuaState();
        OpenRunFunctions(L);
        ASSERT_EQ(luaL_dofile(L, RunScenario().c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    // Runs a leg of the scenario; "" or its error.
    std::string Leg(const std::string& call) {
        if (luaL_dostring(L, call.c_str()) == 0) return "";
        std::string error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }
    std::string Eval(const std::string& expression) { return EvalText(L, expression); }

    static void OpenRunFunctions(lua_State* L);

    static constexpr uint64_t kTickMicros = 16667;
    bool m_bProtocolLoaded = false;
    lua_State* L = nullptr;

private:
    static void ResetHost() {
        GameScriptManger* pHost = XSingleton<GameScriptManger>::InstancePtr();
        pHost->m_pLuaState = nullptr;  // the state of an earlier run went with its engine
        pHost->m_byLoaded = 0;
        XSingleton<XProtocol>::InstancePtr()->m_byLoadState.store(XProtocol::LOAD_NONE);
        XGameStateManger::m_byState = XGameStateManger::m_byLastState = XGameStateManger::GS_LOGIN;
        XGameStateManger::m_bySDKLogin = 0;
        XGameStateManger::m_byLoginFlag = 0;
        XGameStateManger::m_bySDKSurface = 255;
        g_byLoadPerc = 255;
        g_byOffLine = 0;
        g_pLoading = nullptr;
        g_pProgressbar = nullptr;
        g_pScreen = nullptr;
        g_pLabel = nullptr;
    }
};

}  // namespace xtest

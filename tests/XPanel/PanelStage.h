#pragma once
// The stage of the panel tests: the fixture pack (layouts and scripts made
// into a pack at build time) started in a fresh data folder, a 1000 x 600
// screen, the window-type table, and the real Lua host on a fresh engine
// state, whose scripts note their calls in the global `calls`. The windows
// the layouts made go back to their pools afterwards and the host lets go of
// the state.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "Game/GameScriptManger.h"
#include "XBase/XScreenGlobals.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"
#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "support/WindowTracker.h"

namespace xtest {

class PanelStage : public ::testing::Test {
protected:
    static constexpr uint16_t kScreenW = 1000;
    static constexpr uint16_t kScreenH = 600;

    PanelStage() : m_wScreenW(SCR_W), m_wScreenH(SCR_H) {
        SCR_W = kScreenW;
        SCR_H = kScreenH;
        XWindowType::InitAllType();
        const std::string fixtures = std::string(XC_BINARY_DIR) + "/tests/XPanel/fixtures/";
        const std::string data = m_oRoots.sdcardDir() + "/data";
        std::filesystem::create_directories(data);
        std::filesystem::copy_file(fixtures + "full.xpf", data + "/full.xpf");
        std::filesystem::copy_file(fixtures + "XPF.lst", data + "/XPF.lst");
        m_nPacks = StartPacks(data);
        eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        LetGoOfState();
        LogCapture quiet;  // the host's own lines
        Host().LoadScript("");
        L = Host().m_pLuaState;
    }
    ~PanelStage() override {
        m_oTracker.ReleaseAll();
        XUIManger::m_HashControl.Clear();
        LetGoOfState();
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        StartPacks(m_oRoots.base() + "/no-such-dir");
        eng::FileUtils::setXPFFileUtils(nullptr);
        SCR_W = m_wScreenW;
        SCR_H = m_wScreenH;
    }

    void SetUp() override {
        ASSERT_EQ(m_nPacks, 1);
        ASSERT_NE(L, nullptr);
        Run("calls = {}");
    }

    static GameScriptManger& Host() { return *XSingleton<GameScriptManger>::InstancePtr(); }

    // A layout of the pack, Panel/Layout/<name>.xml.
    static bool Load(const std::string& name) {
        return XUIManger::InitByXml(("Panel/Layout/" + name + ".xml").c_str());
    }
    static std::string Script(const std::string& name) { return "Panel/Script/" + name + ".lua"; }
    static XBaseWindow* Window(const char* name) { return XUIManger::GetWindow(name); }
    static XBaseWindow* StoredPanel(int index) {
        return index < XUIManger::m_nPanelNum ? XUIManger::m_arrayPanel[index] : nullptr;
    }

    // A chunk that must run; the stack as it was.
    void Run(const std::string& chunk) {
        const int nTop = lua_gettop(L);
        EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, nTop);
    }
    // An expression's value as text; "error: ..." with the error's text after
    // its place in the chunk.
    std::string Eval(const std::string& expression) {
        const int nTop = lua_gettop(L);
        std::string szValue;
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0) {
            const std::string szError = lua_tostring(L, -1);
            const size_t nText = szError.find(": ", szError.find("]:"));
            szValue = "error: " + (nText == std::string::npos ? szError : szError.substr(nText + 2));
        } else {
            szValue = lua_tostring(L, -1);
        }
        lua_settop(L, nTop);
        return szValue;
    }
    // The first line of the error a call raises; "" when it runs.
    std::string ErrorLine(const std::string& call) {
        const std::string szValue = Eval(call);
        if (szValue.compare(0, 7, "error: ") != 0) return "";
        return szValue.substr(7, szValue.find('\n') - 7);
    }
    // What the scripts noted since the last call, one space between.
    std::string TakeCalls() {
        const std::string szCalls = Eval("table.concat(calls, ' ')");
        Run("calls = {}");
        return szCalls;
    }
    // A window as a global of the bound class `type`.
    void Give(const char* global, XBaseWindow* window, const char* type) {
        tolua_pushusertype(L, window, type);
        lua_setglobal(L, global);
    }

    lua_State* L = nullptr;

private:
    static int StartPacks(const std::string& dir) {
        LogCapture quiet;  // a failed start's own lines
        XPackage* pPackage = XSingleton<XPackage>::InstancePtr();
        pPackage->SetInfo(dir.c_str(), "full", "patch", "");
        return pPackage->Start();
    }
    // The host outlives every test; each test's engine state is its own.
    static void LetGoOfState() {
        Host().m_pLuaState = nullptr;
        Host().m_byLoaded = 0;
    }

    uint16_t m_wScreenW;
    uint16_t m_wScreenH;
    FileTestRoots m_oRoots;
    WindowTracker m_oTracker;
    int m_nPacks = 0;
};

}  // namespace xtest

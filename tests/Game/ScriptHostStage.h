#pragma once
// The stage of the Lua host tests: roots in a temporary folder, the pack-aware
// file utility installed, the start scripts in a resource pack made by the
// pack writer, a fresh engine state with an empty event bus and a host of
// the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameScriptManger.h"
#include "XHelper/XFileUtils.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XPackage.h"
#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"

namespace xtest {

class ScriptHostStage : public ::testing::Test {
protected:
    ScriptHostStage() : m_szDataDir(m_oRoots.sdcardDir() + "/data") {
        m_pPrevFiles = eng::FileUtils::getXPFFileUtils();
        eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
    }
    ~ScriptHostStage() override {
        XEventManger::Clear();  // its handlers belong to the state that goes
        eng::LuaEngine::purgeInstance();
        StartPacks(m_oRoots.base() + "/no-such-dir");
        // A director made before this stage installed it once for the process.
        eng::FileUtils::setXPFFileUtils(m_pPrevFiles);
    }

    // Packs the scripts (name, text) into the full pack and starts the packs.
    void PackScripts(const std::vector<xpack::PackEntry>& entries) {
        const uint32_t dwVersion = xpack::PackVersion(1, 0, 0);
        xpack::ListRecord stRecord{dwVersion, {}};
        for (const xpack::PackEntry& entry : entries) stRecord.names.push_back(entry.name);
        FileTestRoots::write(m_szDataDir + "/full.xpf", xpack::BuildPack(dwVersion, entries).bytes);
        FileTestRoots::write(m_szDataDir + "/XPF.lst", xpack::BuildList({stRecord}));
        ASSERT_EQ(StartPacks(m_szDataDir), 1);
    }

    // A global of the host's state as a number; -1 when it is no number.
    double Global(const char* name) {
        lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
        lua_getglobal(L, name);
        const double dValue = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        lua_pop(L, 1);
        return dValue;
    }

    static int StartPacks(const std::string& dir) {
        LogCapture quiet;  // a failed start's own lines
        XPackage* pPackage = XSingleton<XPackage>::InstancePtr();
        pPackage->SetInfo(dir.c_str(), "full", "patch", "");
        return pPackage->Start();
    }

    FileTestRoots m_oRoots;
    std::string m_szDataDir;
    GameScriptManger m_oHost;

private:
    eng::FileUtils* m_pPrevFiles = nullptr;  // the pack-aware file utility before the stage
};

}  // namespace xtest

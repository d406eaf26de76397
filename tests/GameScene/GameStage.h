#pragma once
// The stage of the game layer's tests: the sprite tests' director on headless
// GL, driven frame by frame on the manual clock, at a design size of 1066 x 600
// shown on 107 x 60 pixels. The data tables are the table fixtures written by
// the table writer at build time (the packaged tables and the data folder's
// server list); the resource pack holds one picture, so that a GL rebuild has
// a texture to refill. The game layer joins the running scene, so the
// director's logic tick reaches it as it reaches the game scene's.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Game/XGameStateManger.h"
#include "HelloWorldScene.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XTexInitThread.h"
#include "XBase/XScreenGlobals.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XSprite/SpriteStage.h"
#include "engine/script/LuaEngine.h"
#include "platform/JavaSide.h"
#include "platform/ProcessList.h"
#include "platform/Storage.h"

namespace xtest {

inline std::string TableFixtureDir() { return XC_BINARY_DIR "/tests/XTableFile/fixtures"; }

// A process list whose command cannot be started: the monitor ends at once.
class NoProcessList final : public plat::ProcessList {
public:
    bool open() override { return false; }
    size_t read(char*, size_t) override { return 0; }
    void close() override {}
};

// Installs the empty process list for as long as it lives. A base ahead of
// the sprite stage, so that it outlives the director, the game layer and the
// layer's monitor thread, which may still be reading the list.
class NoProcessListScope {
private:
    NoProcessList m_oNoList;
    plat::ScopedProcessList m_oListScope{m_oNoList};
};

class GameStage : private NoProcessListScope, public SpriteStage {
protected:
    GameStage() : SpriteStage(107, 60, eng::Size(1066, 600)) {
        SCR_W = 1066;
        SCR_H = 600;
        g_wChannelNum = 0;
        g_wCharge = 0;
        g_byMI = 0;
        g_byReload = HelloWorld::RELOAD_IDLE;
        XTableFile::ClearAllTable();
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        m_szOldRoot = plat::packageRoot();
        plat::setPackageRoot(TableFixtureDir() + "/app");
    }

    ~GameStage() override {
        // The set-up's animation loader reads the tables cleared below.
        XTexInitThread::WaitLoaded();
        XDrawAnimation::ClearTable();
        XDrawTex::ClearTable();
        XEventManger::Clear();
        XTableFile::ClearAllTable();
        eng::LuaEngine::purgeInstance();
        plat::setPackageRoot(m_szOldRoot);
        Desktop().reset();
        SCR_W = m_wOldW;
        SCR_H = m_wOldH;
        g_wChannelNum = m_wOldChannel;
        g_wCharge = m_wOldCharge;
        g_byReload = HelloWorld::RELOAD_IDLE;
    }

    static plat::DesktopJavaSide& Desktop() { return dynamic_cast<plat::DesktopJavaSide&>(plat::javaSide()); }

    // The pack with its picture and the data folder with the server list.
    void PrepareData() {
        m_szPicture = AddPng("pic.png", Picture("size 8 8\nblock 0 0 8 8 200 40 30\n"));
        StartPacks();
        CopyToData(TableFixtureDir() + "/data/ServerList.xls", "ServerList.xls");
    }
    // A file into the data folder under `name`.
    void CopyToData(const std::string& path, const std::string& name) {
        std::filesystem::create_directories(m_oRoots.sdcardDir() + "/data");
        std::ifstream in(path, std::ios::binary);
        std::ofstream out(m_oRoots.sdcardDir() + "/data/" + name, std::ios::binary);
        out << in.rdbuf();
    }

    // The game layer on the running scene; null when its set-up failed.
    HelloWorld* AddGameLayer() {
        Frame();  // the scene runs
        LogCapture quiet;  // the optional tables the fixtures leave out
        HelloWorld* pLayer = HelloWorld::create();
        if (!pLayer) return nullptr;
        eng::Director::getInstance()->getRunningScene()->addChild(pLayer);
        return pLayer;
    }

    // Frames until the next logic tick has run.
    void Tick() {
        const uint32_t dwBefore = XGameStateManger::m_dwFrameStamp;
        for (int i = 0; i < 8 && XGameStateManger::m_dwFrameStamp == dwBefore; ++i) Frame();
        ASSERT_NE(XGameStateManger::m_dwFrameStamp, dwBefore) << "no logic tick";
    }

    std::string m_szPicture;

private:
    std::string m_szOldRoot;
    uint16_t m_wOldW = SCR_W, m_wOldH = SCR_H;
    uint16_t m_wOldChannel = g_wChannelNum, m_wOldCharge = g_wCharge;
};

}  // namespace xtest

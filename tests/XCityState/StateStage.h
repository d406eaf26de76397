#pragma once
// The stage of the role-selection and town state tests: the role stage (role
// table, Lua event recorder) with the game's director on a headless GL view
// and a manual clock, so that the game clock moves only when the test says.
// The tests call the state's ticks and draws themselves. Towns come from a
// Map.xls written from the text below by the table writer; the resource
// counters say everything is loaded, so a map's progress climbs to 100.
#include <gtest/gtest.h>

#include <string>

#include "Game/XGameStateManger.h"
#include "XEvent/XEventID.h"
#include "XMap/XMap.h"
#include "XNet/XOffLine.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScene.h"
#include "XRole/RoleStage.h"
#include "XUI/XUIManger.h"
#include "engine/GLTestView.h"
#include "platform/ManualClock.h"

namespace xtest {

// Map.xls: row, unused byte, walk band x0 y0 width height, music, three
// weathers with their chances, lightning; no decoration or NPC table.
inline const char* StateMapSource() {
    return "DTD\tBYTE\tWORD\tWORD\tWORD\tWORD\tWORD\tBYTE\tBYTE\tBYTE\tBYTE\tBYTE\tBYTE\tWORD\tSTRING\tSTRING\n"
           "NAM\tb\tx0\ty0\tw\th\tmusic\tw1\tc1\tw2\tc2\tw3\tc3\tlightning\tspr\tinfo\n"
           "RAN\t[0,255]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,255]\t[0,255]\t[0,255]\t"
           "[0,255]\t[0,255]\t[0,255]\t[0,65535]\t[0,0]\t[0,0]\n"
           // A town in snow with lightning of chance 1 in 300 (bytes 17-18).
           "1\t0\t0\t300\t3000\t200\t65535\t1\t100\t0\t0\t0\t0\t300\n"
           // A clear town without lightning.
           "2\t0\t0\t300\t3000\t200\t65535\t0\t100\t0\t0\t0\t0\t0\n"
           // A clear town with music 9.
           "3\t0\t0\t300\t3000\t200\t9\t0\t100\t0\t0\t0\t0\t0\n";
}

class StateStage : public RoleStage {
protected:
    static constexpr uint16_t kSnowTown = 1;
    static constexpr uint16_t kClearTown = 2;
    static constexpr uint16_t kMusicTown = 3;

    StateStage() : m_oScopedClock(m_oClock), m_oGL(64, 64) {
        m_pDirector = XDirector::sharedDirector();
        XDirector::m_bySDKInit = 255;
        m_pDirector->setOpenGLView(m_oGL.view());
        // No frame pacing: the director's sleep would move the manual clock.
        m_pDirector->setAnimationInterval(0.0);
        XScene* scene = XScene::create();
        if (m_pDirector->getRunningScene())
            m_pDirector->replaceScene(scene);
        else
            m_pDirector->runWithScene(scene);
        Advance(0);
        Load(XTableFile::stMap, StateMapSource());
        RoleTable({{0, {}}, {1, {}}, {2, {}}, {3, {}}});
        XResLoader::_dwTotal = XResLoader::_dwLoaded = 1;
        g_byOffLine = 0;
        g_byLoadPerc = 255;
        for (int id : {CITYPOS_REQ, CITYENTER, LOGINCREATEENTER}) Listen(id);
    }

    ~StateStage() override {
        m_pDirector->setOpenGLView(nullptr);
        m_pDirector->setAnimationInterval(1.0 / 60.0);
        XDirector::m_bySDKInit = 0;
        XTableFile::stMap.Clear();
        XResLoader::_dwTotal = m_dwOldTotal;
        XResLoader::_dwLoaded = m_dwOldLoaded;
        for (XGameSateBase*& state : XGameStateManger::m_GameState) state = nullptr;
        XGameStateManger::m_byLastState = 0;
        g_byOffLine = 0;
        g_byLoadPerc = 255;
        XMap::m_byIZMapState = 0;
    }

    void SetUp() override { ASSERT_TRUE(m_oGL.ok()); }

    // The game clock moves `ms` on: one director frame that long.
    void Advance(uint32_t ms) {
        m_oClock.advanceMillis(ms);
        m_pDirector->mainLoop();
    }
    static uint32_t Clock() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    GLTestView m_oGL;
    XDirector* m_pDirector = nullptr;

private:
    uint32_t m_dwOldTotal = XResLoader::_dwTotal;
    uint32_t m_dwOldLoaded = XResLoader::_dwLoaded;
};

}  // namespace xtest

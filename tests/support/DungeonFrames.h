#pragma once
// What the dungeon tests stand on: the game's director on a fake view and a
// manual clock running a scene that holds a layer doing what a dungeon state
// does (LoadNextStageRes once the load reaches 100, SetIZMapBegin a tick
// later) and then the dungeon map of kind Map, which the director ticks. The
// map draws with its picture off, so a drawn frame only grows the band's
// edge. A player is the controlled role; the Lua state of the role stage
// hears the dungeon's events. A fixture dungeon's tables come from a folder
// written at build time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "XMap/XMapInfoT.h"
#include "XRender/XDirector.h"
#include "XRender/XLayer.h"
#include "XRender/XScene.h"
#include "XRender/XScrSprite.h"
#include "XRole/RoleStage.h"
#include "engine/EngineStage.h"
#include "engine/FileTestRoots.h"
#include "platform/ManualClock.h"

namespace xtest {

// What the dungeon state does for the map while it loads: the stage resources
// once the load reaches 100, the fight's start one tick later.
template <class Map>
class StateLayerOf : public XLayer {
public:
    int OnFrame() override {
        if (!m_pMap || m_nStep > 1) return 0;
        if (m_nStep == 1) {
            m_pMap->SetIZMapBegin();
            m_nStep = 2;
        } else if (m_pMap->GetLoadPerc() >= 100) {
            m_pMap->LoadNextStageRes();
            m_nStep = 1;
        }
        return 0;
    }
    Map* m_pMap = nullptr;
    int m_nStep = 0;  // 0 loading, 1 loaded, 2 begun
};

// The roles of a list in one TypeC, in list order.
inline std::vector<XRole*> WithTypeC(const std::vector<XRole*>& roles, uint8_t typeC) {
    std::vector<XRole*> found;
    for (XRole* role : roles)
        if (role->m_byTypeC == typeC) found.push_back(role);
    return found;
}

// A stage row of a monster of role `roleId` at (300, 200), bound to its
// stage, of role kind 0, without partner, born act or drop.
inline XMapInfoT MonsterRow(unsigned short roleId) {
    XMapInfoT row{};
    row.m_wRoleID = roleId;
    row.m_wAIID = 0xFFFF;
    row.m_byPartner = 0xFF;
    row.m_wX = 300;
    row.m_wY = 200;
    row.m_byBornAct = 0xFF;
    row.m_byKeep1 = 0xFF;
    row.m_byStageBound = 1;
    row.m_wDropID = 0xFFFF;
    return row;
}

// A game table and the file of the fixture folder it is loaded from.
struct FixtureTable {
    XTable* table;
    const char* file;
};

template <class Map>
class DungeonFrames : public RoleStage {
protected:
    DungeonFrames() : m_oScopedClock(m_oClock) {
        for (int id : {EVENTS_ATTACK, EVENTS_GOGOGO, IZ_BOSSDEAD, IZ_LASTSTAGEFINISH, IZ_STAGE_CHANGE}) Listen(id);
        m_pDirector = XDirector::sharedDirector();
        XDirector::m_bySDKInit = 255;  // the director runs its frames only behind the SDK gate
        m_pDirector->setOpenGLView(&m_oView);
        m_pDirector->setAnimationInterval(1.0 / 60.0);
        m_pScene = XScene::create();
        if (m_pDirector->getRunningScene())
            m_pDirector->replaceScene(m_pScene);
        else
            m_pDirector->runWithScene(m_pScene);
        m_pState = new StateLayerOf<Map>;
        m_pState->init();
        m_pScene->addChild(m_pState);
        m_pState->release();
        Frame();  // the scene starts running
        // Only the edge's growth and the counter: the map's picture is off.
        XScrSprite::m_byShaderType = 1;
        XScrSprite::m_bySimpleMode = 0;
        XCamera::Instance()->SetViewSize(800, 600);
    }

    ~DungeonFrames() override {
        Leave();
        m_pScene->removeChild(m_pState, true);
        m_pDirector->setOpenGLView(nullptr);  // the view goes with the test
        XDirector::m_bySDKInit = 0;
        XScrSprite::m_byShaderType = m_byShaderType;
        XScrSprite::m_bySimpleMode = m_bySimpleMode;
        XMapObj::m_bySlow = 0;
        XMap::m_byIZMapState = 0;
        for (XTable* table : m_apLoaded) table->Clear();
    }

    // The game's tables from the fixture folder, cleared after the test.
    void LoadTables(const std::string& dir, std::initializer_list<FixtureTable> tables) {
        for (const FixtureTable& t : tables) {
            EXPECT_EQ(1, t.table->LoadTableFromFile((dir + "/" + t.file + ".xls").c_str())) << t.file;
            m_apLoaded.push_back(t.table);
        }
    }
    // Files of the fixture folder's package/ into the application package.
    void Package(const std::string& dir, std::initializer_list<const char*> files) {
        for (const char* file : files) {
            std::ifstream in(dir + "/package/" + file, std::ios::binary);
            m_oRoots.writePackage(file, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }

    // One drawn frame 1/60 s on: one logic tick and the draw.
    void Frame() {
        m_oClock.advanceMicros(16667);
        m_pDirector->mainLoop();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The map made by the test joins the scene behind the state layer, with
    // a player as its controlled role.
    void Join() {
        m_pPlayer = Take();
        m_pPlayer->SetRoleID(kPlayerRoleId);
        m_pPlayer->SetTypeB(3);
        m_pPlayer->m_byCamp = 0;
        m_pPlayer->m_fX = 100;
        m_pPlayer->m_fY = 200;
        m_pPlayer->m_dwHP = m_pPlayer->m_dwMaxHP = 100;
        m_pMap->AddRole(m_pPlayer);
        m_pMap->SetControl(m_pPlayer);
        m_pState->m_pMap = m_pMap;
        m_pScene->addChild(m_pMap);
    }
    // The map leaves the scene and every role on it but the player goes back
    // to the pool.
    void Leave() {
        if (!m_pMap) return;
        m_pScene->removeChild(m_pMap, true);
        ReturnMapRoles();
        m_pMap->release();
        m_pMap = nullptr;
        m_pState->m_pMap = nullptr;
        m_pState->m_nStep = 0;
    }
    // Frames until the state has begun the fight.
    void Begin() {
        for (int i = 0; i < 200 && m_pState->m_nStep < 2; ++i) Frame();
        ASSERT_EQ(m_pState->m_nStep, 2);
    }

    // The map's roles of a role id, in list order.
    std::vector<XRole*> Roles(unsigned short roleId) const {
        std::vector<XRole*> roles;
        for (XMapObj* obj = m_pMap->m_pHead; obj; obj = obj->m_pLinkNext)
            if (XRole* role = dynamic_cast<XRole*>(obj); role && role->m_wRoleID == roleId) roles.push_back(role);
        return roles;
    }
    // Every monster of the stage falls: its death and fade run by the map.
    void Kill(unsigned short roleId) {
        for (XRole* role : Roles(roleId))
            if (role->m_byTypeC != 2) role->Dead();
    }
    // Frames until every role of the id has faded and left the map.
    void Fade(unsigned short roleId) {
        for (int i = 0; i < 2000 && !Roles(roleId).empty(); ++i) Frame();
        ASSERT_TRUE(Roles(roleId).empty()) << roleId;
    }
    static uint32_t Clock() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

    // Every map role but the player goes back to the pool (the role stage returns it).
    void ReturnMapRoles() {
        std::vector<XMapObj*> objs;
        for (XMapObj* obj = m_pMap->m_pHead; obj; obj = obj->m_pLinkNext) objs.push_back(obj);
        for (XMapObj* obj : objs) {
            m_pMap->DelMapObj(obj);
            if (obj != m_pPlayer) obj->Cleanup();
        }
        m_pMap->SetControl(nullptr);
    }

    static constexpr unsigned short kPlayerRoleId = 1;

    FileTestRoots m_oRoots;
    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    FakeGLView m_oView;
    XDirector* m_pDirector = nullptr;
    XScene* m_pScene = nullptr;
    StateLayerOf<Map>* m_pState = nullptr;
    Map* m_pMap = nullptr;
    XRole* m_pPlayer = nullptr;

private:
    uint8_t m_byShaderType = XScrSprite::m_byShaderType;
    uint8_t m_bySimpleMode = XScrSprite::m_bySimpleMode;
    std::vector<XTable*> m_apLoaded;
};

}  // namespace xtest

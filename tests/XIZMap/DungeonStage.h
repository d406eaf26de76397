#pragma once
// The stage of the dungeon tests: the fixture dungeon of fixtures/CMakeLists.txt
// loaded into the game's tables and the application package, the game's
// director on a fake view and a manual clock running a scene that holds a
// layer doing what the dungeon state does (LoadNextStageRes once the load
// reaches 100, SetIZMapBegin a tick later) and then the dungeon map, which the
// director ticks. The map draws with its picture off, so a drawn frame only
// grows the band's edge. A player is the controlled role; the Lua state of the
// role stage hears the dungeon's events.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XIZMap.h"
#include "XMap/XMapLua.h"
#include "XRender/XDirector.h"
#include "XRender/XLayer.h"
#include "XRender/XScene.h"
#include "XRender/XScrSprite.h"
#include "XRole/RoleStage.h"
#include "engine/EngineStage.h"
#include "engine/FileTestRoots.h"
#include "platform/ManualClock.h"

namespace xtest {

inline std::string DungeonDir() { return XC_BINARY_DIR "/tests/XIZMap/fixtures/dungeon"; }

// The fixture's Map.xls rows and zone.
enum DungeonRow : unsigned short { kThreeStages = 1, kOneStage = 2, kRootName = 3, kDotsName = 4, kGuardMap = 5,
                                 kBossRows = 6 };
constexpr unsigned short kZone = 10;  // HP +50 %, attack +20 %, defence +10 %
constexpr unsigned short kGoblin = 20, kPartner = 21, kOgre = 22, kPickUp = 30, kPlayerRole = 1;

// What the dungeon state does for the map while it loads: the stage resources
// once the load reaches 100, the fight's start one tick later.
class StateLayer : public XLayer {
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
    XIZMap* m_pMap = nullptr;
    int m_nStep = 0;  // 0 loading, 1 loaded, 2 begun
};

class DungeonStage : public RoleStage {
protected:
    DungeonStage() : m_oScopedClock(m_oClock) {
        const std::string dir = DungeonDir();
        struct Table {
            XTable* table;
            const char* file;
        };
        for (const Table& t : {Table{&XTableFile::stMap, "Map"}, Table{&XTableFile::stInstZones, "InstZones"},
                               Table{&XTableFile::stTblRole, "Role"}, Table{&XTableFile::stExpValue, "RoleLevel"},
                               Table{&XTableFile::stDrop, "Drop"}, Table{&XTableFile::stItemLogic, "ItemLogic"},
                               Table{&XTableFile::stGuard, "Guard"}, Table{&XTableFile::stStronghold, "Stronghold"},
                               Table{&XTableFile::stSvrLang, "SvrLang"}})
            EXPECT_EQ(1, t.table->LoadTableFromFile((dir + "/" + t.file + ".xls").c_str())) << t.file;
        for (const char* stages : {"MapIZ/three.xls", "MapIZ/one.xls", "MapIZ/bosses.xls", "MapIZ/spr.xls"}) {
            std::ifstream in(dir + "/package/" + stages, std::ios::binary);
            m_oRoots.writePackage(stages, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // The monsters' two death acts, of three frames each: they fall and fade.
        std::string xml = "<R>";
        for (unsigned short role : {kGoblin, kPartner, kOgre})
            xml += "<Role id=\"" + std::to_string(role) + "\"><Act id=\"16\" aniId=\"116\"/><Act id=\"17\" aniId=\"117\"/></Role>";
        m_oAnis.Add(116, 3);
        m_oAnis.Add(117, 3);
        RoleXml(xml + "</R>");
        tolua_XMap_open(L);
        tolua_XIZMap_open(L);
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
        m_pState = new StateLayer;
        m_pState->init();
        m_pScene->addChild(m_pState);
        m_pState->release();
        Frame();  // the scene starts running
        // Only the edge's growth and the counter: the map's picture is off.
        XScrSprite::m_byShaderType = 1;
        XScrSprite::m_bySimpleMode = 0;
        XCamera::Instance()->SetViewSize(800, 600);
    }

    ~DungeonStage() override {
        if (m_pMap) {
            m_pScene->removeChild(m_pMap, true);
            ReturnMapRoles();
            m_pMap->release();
        }
        m_pScene->removeChild(m_pState, true);
        XDirector::m_bySDKInit = 0;
        XScrSprite::m_byShaderType = m_byShaderType;
        XScrSprite::m_bySimpleMode = m_bySimpleMode;
        XMapObj::m_bySlow = 0;
        XMap::m_byIZMapState = 0;
        for (XTable* table : {&XTableFile::stMap, &XTableFile::stInstZones, &XTableFile::stExpValue,
                              &XTableFile::stDrop, &XTableFile::stItemLogic, &XTableFile::stGuard,
                              &XTableFile::stStronghold})
            table->Clear();
    }

    // One drawn frame 1/60 s on: one logic tick and the draw.
    void Frame() {
        m_oClock.advanceMicros(16667);
        m_pDirector->mainLoop();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The dungeon of a Map.xls row made as the state makes it, with the player
    // as its controlled role, on the scene; false when it was not made.
    bool Enter(unsigned short row, unsigned short zone = kZone) {
        m_pMap = XIZMap::CreateByID(row, zone);
        if (!m_pMap) return false;
        Join();
        return true;
    }
    // The map made by the test joins the scene behind the state layer.
    void Join() {
        m_pPlayer = Take();
        m_pPlayer->SetRoleID(kPlayerRole);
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
    // The events heard since the last call.
    std::string Heard() {
        const std::string all = Events();
        const std::string fresh = all.substr(std::min(m_nHeard, all.size()));
        m_nHeard = all.size();
        return fresh.size() && fresh[0] == ' ' ? fresh.substr(1) : fresh;
    }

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

    FileTestRoots m_oRoots;
    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    FakeGLView m_oView;
    XDirector* m_pDirector = nullptr;
    XScene* m_pScene = nullptr;
    StateLayer* m_pState = nullptr;
    XIZMap* m_pMap = nullptr;
    XRole* m_pPlayer = nullptr;

private:
    uint8_t m_byShaderType = XScrSprite::m_byShaderType;
    uint8_t m_bySimpleMode = XScrSprite::m_bySimpleMode;
    size_t m_nHeard = 0;
};

}  // namespace xtest

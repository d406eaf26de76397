#pragma once
// The stage of the town touch and NPC tests: the role stage's tables, Lua
// state and event recorder, an engine director of its own on a view of
// 1,066 x 600 design units running a scene that holds the town map (so that
// touches come through the engine's touch dispatcher), NPC tables written by
// the table writer into the application package, and a controlled role that
// can run. Every role the map took from the pool goes back after each test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XCamera/XCamera.h"
#include "XEvent/XEventID.h"
#include "XMap/MapStage.h"
#include "XRender/XDirector.h"
#include "XRole/RoleStage.h"
#include "XUI/XUIManger.h"
#include "engine/FileTestRoots.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/TouchDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/gl/GLViewBase.h"
#include "platform/ManualClock.h"

namespace xtest {

// A view without GL: the director only needs its design size here.
class DesignView final : public eng::GLViewBase {
public:
    void clear() override {}
    void swapBuffers() override {}
    void end() override {}
    eng::Size getDesignResolutionSize() const override { return eng::Size(1066.0f, 600.0f); }
};

// One row of an NPC table, the fields a town reads.
struct NpcRow {
    long roleId, ai, x, y, level, logic;
};

class TownStage : public RoleStage {
protected:
    static constexpr long kPlayerRole = 1;  // runs 300 px/s
    static constexpr long kGuardRole = 7;   // named by SvrLang row 70
    static constexpr long kTitledRole = 355;
    static constexpr long kNamelessRole = 9;  // its name id has no text

    TownStage() : m_oScopedClock(m_oClock) {
        RoleTable({{kPlayerRole, {{5, 150}, {7, 300}}},
                   {kGuardRole, {{0, 70}, {7, 100}}},
                   {kTitledRole, {{0, 71}}},
                   {kNamelessRole, {{0, 99}}}});
        std::string bytes, error;
        xtable::WriteOptions wide;
        wide.m_bWide = true;
        EXPECT_TRUE(xtable::writeTable("DTD\tSTRING\nNAM\tszText\nRAN\t[0,0]\n70\tGuard\n71\tHero\n", wide, bytes,
                                       error))
            << error;
        EXPECT_EQ(1, XTableFile::stSvrLang.LoadTableFromMemory(bytes.data(), bytes.size()));

        XDirector::sharedDirector();  // made first: its first call installs it as the director
        m_pPrevious = eng::Director::getInstance();
        eng::PoolManager::getInstance()->pop();
        m_pDirector = std::make_unique<eng::Director>();
        eng::Director::setInstance(m_pDirector.get());
        m_pDirector->init();
        m_pDirector->setOpenGLView(&m_oView);
        m_pScene = eng::Scene::create();
        m_pDirector->runWithScene(m_pScene);
        m_pDirector->mainLoop();  // the scene starts running
        m_oMap.init();
        m_oMap.setTouchEnabled(true);
        m_pScene->addChild(&m_oMap);

        // The walk band x 50-2000, y 100-300.
        m_oMap.m_wLeftX = 50;
        m_oMap.m_dwRightX = 2000;
        m_oMap.m_wBottomY = 100;
        m_oMap.m_wTopY = 300;
        m_pPlayer = Take();
        m_pPlayer->SetRoleID(kPlayerRole);
        m_pPlayer->SetTypeB(1);
        m_pPlayer->m_fX = 100;
        m_pPlayer->m_fY = 200;
        m_oMap.AddRole(m_pPlayer);
        m_oMap.SetControl(m_pPlayer);
        m_oMap.m_pMarkerEff = &m_oMarker;
        Listen(CITY_TOUCH_STOP);
    }

    ~TownStage() override {
        m_pScene->removeChild(&m_oMap, true);
        m_pDirector.reset();
        eng::Director::setInstance(m_pPrevious);
        eng::PoolManager::getInstance()->pop();
        XCamera::Instance()->m_fX = 0;
        XUIManger::m_byWaiting = 0;
        XUIManger::m_pGuildWnd = nullptr;
        XUIManger::m_byTouchBegin = 0;
        XMap::m_wLogicID = 0;
        XMap::m_byLogicState = 0;
        m_oMap.SetControl(nullptr);
        m_oMap.m_pMarkerEff = nullptr;  // the stage's own, gone before the map
        ReturnMapRoles();
        XTableFile::stSvrLang.Clear();
    }

    // An NPC table of rows by id, in the application package.
    std::string NpcTable(const std::string& name, const std::map<long, NpcRow>& rows) {
        m_oRoots.writePackage(name, NpcBytes(rows));
        return name;
    }
    // The bytes of such a table.
    static std::string NpcBytes(const std::map<long, NpcRow>& rows) {
        const std::vector<std::string> types = {"WORD", "BYTE", "WORD", "BYTE", "BYTE", "BYTE", "WORD", "WORD", "WORD",
                                                "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "WORD", "WORD"};
        std::map<long, std::vector<long>> cells;
        for (const auto& [id, row] : rows)
            cells[id] = {row.roleId, 0, row.ai, 255, 0, 0, row.x, row.y, 0, 0, row.level, 255, 0, 0, 0, 0, 0xFFFF,
                         row.logic};
        std::string bytes, error;
        EXPECT_TRUE(xtable::writeTable(Source(types, cells), {}, bytes, error)) << error;
        return bytes;
    }
    // `count` rows of guards, 100 px apart from x 200.
    std::string Guards(const std::string& name, long count) { return NpcTable(name, GuardRows(count)); }
    static std::map<long, NpcRow> GuardRows(long count) {
        std::map<long, NpcRow> rows;
        for (long i = 0; i < count; ++i) rows[i] = {kGuardRole, 0xFFFF, 200 + 100 * i, 200, 3, 0};
        return rows;
    }
    // A good table of one guard outside both roots, by its absolute path and
    // as seen from the package.
    std::string OutsideTable() { return m_oRoots.writeDisk("outside.xls", NpcBytes(GuardRows(1))); }

    // The body area a role registers this tick: 60 wide around its x, 120 high.
    void Body(XRole* role) {
        ASSERT_TRUE(m_oMap.CollideReg(XMap::COLLIDE_BODY, role->m_byCamp,
                                      Box(role, role->m_fX - 30, role->m_fX + 30, 0, 120, role->m_fY, 10)));
    }

    // Touches in screen points (y from the bottom), through the dispatcher.
    eng::TouchDispatcher& Touches() { return *m_pDirector->getTouchDispatcher(); }
    void Down(float x, float y) { Touches().touchBegan(1, x, 600 - y); }
    void Up(float x, float y) { Touches().touchEnded(1, x, 600 - y); }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }

    // Pooled roles handed out now.
    static int RolesInUse() {
        int count = 0;
        XMemPool<XRole>::ForEachInUse([&count](XRole*) { ++count; });
        return count;
    }
    // The map's roles but the player (the role stage returns it), back to the pool.
    void ReturnMapRoles() {
        std::vector<XMapObj*> objs;
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext) objs.push_back(obj);
        for (XMapObj* obj : objs)
            if (obj != m_pPlayer) obj->Cleanup();
    }

    FileTestRoots m_oRoots;
    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    DesignView m_oView;
    std::unique_ptr<eng::Director> m_pDirector;
    eng::Director* m_pPrevious = nullptr;
    eng::Scene* m_pScene = nullptr;
    XEffect m_oMarker;
    XRole* m_pPlayer = nullptr;
};

}  // namespace xtest

// The fixture events dungeon fought through director frames in the dungeon
// state's order: what holds a stage, the role to protect, the endless scroll
// and its holds, the portals and the finish of a portal zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsStage.h"
#include "XBase/XScreenGlobals.h"

namespace {

using EventsDungeon = xtest::EventsStage;
using namespace xtest;

TEST_F(EventsDungeon, IsAnEventsMapThatLeavesGetIZInfoAsItFindsIt) {
    ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
    EXPECT_EQ(m_pMap->GetType(), XMap::TYPE_EVENTS_IZ);
    EXPECT_EQ(m_pMap->GetIZType(), 1);
    EXPECT_EQ(m_pMap->m_byStageNum, 3);
    EXPECT_EQ(m_pMap->m_chStage, 0);
    unsigned char stages = 7, boss = 9;
    m_pMap->GetIZInfo(stages, boss);
    EXPECT_EQ(stages, 7);
    EXPECT_EQ(boss, 9);
    Begin();
    EXPECT_TRUE(m_log.contains("LoadNextStageRes ID[3] is not exit!"));
    EXPECT_EQ(m_pMap->m_dwRightX, 1000u);
}

// The role to protect stands outside the stage's enemies; the goblins hold
// each stage, and the player passing the old edge sends it on.
TEST_F(EventsDungeon, TheRoleToProtectRunsOnWithEachStageAndItsDeathEndsTheDungeon) {
    Play(kGuardMap, kPlainZone);
    XRole* princess = Only(kPrincess);
    ASSERT_NE(princess, nullptr);
    EXPECT_EQ(m_pMap->m_pGuardRole, princess);
    EXPECT_EQ(princess->m_byTypeB, 13);
    EXPECT_EQ(princess->m_byCamp, 0);
    for (int stage = 1; stage <= 2; ++stage) {
        Kill(kGoblin);
        Frame();
        EXPECT_EQ(Heard(), "29:1") << stage;
        EXPECT_EQ(m_pMap->m_chStage, stage);
        Frames(130);  // the edge has grown to the stage's end
        m_pPlayer->m_fX = float(m_pMap->m_wStageTriggerX + 10);
        Frame();
        EXPECT_EQ(Heard(), "29:0 41:" + std::to_string(stage));
        EXPECT_FLOAT_EQ(princess->m_fToX, float(SCR_W / 2 + 1000 * stage));
        EXPECT_FLOAT_EQ(princess->m_fToY, 200.0f);
    }
    princess->Dead();
    EXPECT_EQ(Heard(), "4:1");
}

// A role waiting in sight (TypeC 3) holds the stage; the die-on-contact flag
// does not, and slow motion leaves it set.
TEST_F(EventsDungeon, EnemiesInSightHoldTheStageButNotTheirContactFlag) {
    Play(kGuardMap, kPlainZone);
    XRole* princess = Only(kPrincess);
    ASSERT_NE(princess, nullptr);
    princess->SetTypeC(3);
    Kill(kGoblin);
    Frames(2);
    EXPECT_EQ(Heard(), "");
    princess->SetTypeC(1);
    for (XRole* goblin : Roles(kGoblin)) goblin->m_byDieOnTouch = 1;
    Frame();
    EXPECT_EQ(Heard(), "29:1");
    // Slow motion kills stage 1's goblin, which then holds nothing.
    XMapObj::m_bySlow = 100;
    EXPECT_TRUE(m_pMap->NextStage(false));
    for (XRole* goblin : Roles(kGoblin)) {
        if (goblin->m_fX >= 2000) continue;  // stage 2's, woken as its stage began
        EXPECT_EQ(goblin->m_dwHP, 0u);
        EXPECT_EQ(goblin->m_byDieOnTouch, 1);
    }
}

// Ticks of the map itself: a drawn frame may run more than one.
TEST_F(EventsDungeon, TheEndlessViewScrollsAtTheConfiguredSpeedATick) {
    struct Case {
        const char* config;
        int speed;
    };
    for (const Case& c : {Case{"Config", 25}, Case{"ConfigFast", 40}}) {
        Config(c.config);
        Play(kEndlessMap, kEndlessZone);
        const int32_t before = m_pMap->m_nScrollX;
        for (int tick = 0; tick < 4; ++tick) m_pMap->OnFrame();
        EXPECT_EQ(m_pMap->m_nScrollX, before + 4 * c.speed) << c.config;
        // Not before the load is complete.
        g_byLoadPerc = 100;
        m_pMap->OnFrame();
        EXPECT_EQ(m_pMap->m_nScrollX, before + 4 * c.speed) << c.config;
        Leave();
    }
}

// Each role is pushed along with the view and held inside its part of it:
// players left of the middle, others right of it, runners ahead.
TEST_F(EventsDungeon, TheScrollHoldsEveryRoleInItsPartOfTheView) {
    Play(kEndlessMap, kEndlessZone);
    Frames(40);
    ASSERT_GT(m_pMap->m_nScrollX, SCR_W / 2);
    std::vector<XRole*> goblins = WithTypeC(Roles(kGoblin), 1);
    ASSERT_EQ(goblins.size(), 1u);
    XRole* runner = Only(kRunner);
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->m_byTypeB, 17);
    const float part = 0.2f * float(SCR_W), half = float(SCR_W / 2);
    struct Case {
        XRole* role;
        float from;  // from the scroll before the tick
        float to;    // from the scroll after it
    };
    for (const Case& c : {Case{m_pPlayer, 1000, -part}, Case{m_pPlayer, -1000, -half + 50},
                          Case{goblins[0], -1000, part}, Case{goblins[0], 5000, half - 50},
                          Case{runner, 0, half - 50}, Case{runner, 5000, 5000}}) {
        c.role->m_fX = float(m_pMap->m_nScrollX) + c.from;
        Frame();
        EXPECT_FLOAT_EQ(c.role->m_fX, float(m_pMap->m_nScrollX) + c.to) << c.role->m_wRoleID << " " << c.from;
    }
}

TEST_F(EventsDungeon, PortalsLetOneMonsterOutEveryTenSeconds) {
    Play(kPortalMap, kPortalZone);
    EXPECT_EQ(m_pMap->m_byPortalNum, 2);
    EXPECT_EQ(m_pMap->GetPortalEnableNum(), 2);
    EXPECT_EQ(WithTypeC(Roles(kGoblin), 5).size(), 2u);
    // Not before the monsters may act.
    Frames(2);
    EXPECT_TRUE(WithTypeC(Roles(kGoblin), 1).empty());
    XRole::m_obyIZStart = 255;
    Frame();
    const std::vector<XRole*> out = WithTypeC(Roles(kGoblin), 1);
    ASSERT_EQ(out.size(), 1u);
    const bool atPortal = (out[0]->m_fX == 500 && out[0]->m_fY == 200) || (out[0]->m_fX == 700 && out[0]->m_fY == 210);
    EXPECT_TRUE(atPortal) << out[0]->m_fX << "," << out[0]->m_fY;
    const uint32_t due = m_pMap->m_dwPortalTick;
    while (Clock() < due - 100) Frame();
    EXPECT_EQ(WithTypeC(Roles(kGoblin), 1).size(), 1u);
    while (Clock() < due + 100) Frame();
    EXPECT_EQ(WithTypeC(Roles(kGoblin), 1).size(), 2u);
    EXPECT_TRUE(WithTypeC(Roles(kGoblin), 5).empty());
}

TEST_F(EventsDungeon, TheLastPortalDownSendsTheWaitingMonstersBack) {
    Play(kPortalMap, kPortalZone);
    XRole::m_obyIZStart = 255;
    Frame();
    ASSERT_EQ(WithTypeC(Roles(kGoblin), 1).size(), 1u);
    const std::vector<XRole*> portals = Roles(kPortal);
    ASSERT_EQ(portals.size(), 2u);
    portals[0]->Dead();
    EXPECT_EQ(m_pMap->GetPortalEnableNum(), 1);
    EXPECT_EQ(WithTypeC(Roles(kGoblin), 5).size(), 1u);
    portals[1]->Dead();
    EXPECT_EQ(m_pMap->GetPortalEnableNum(), 0);
    EXPECT_TRUE(WithTypeC(Roles(kGoblin), 5).empty());
    const uint32_t due = m_pMap->m_dwPortalTick;
    while (Clock() < due + 100) Frame();
    EXPECT_EQ(WithTypeC(Roles(kGoblin), 1).size(), 1u);
    // Only the monster that came out holds the stage now.
    EXPECT_EQ(Heard(), "");
    Kill(kGoblin);
    Frame();
    EXPECT_EQ(Heard(), "29:1");
}

// Dead monsters that never fade do not keep a portal zone from its finish.
TEST_F(EventsDungeon, APortalZoneFinishesWhenTheSlowMotionEnds) {
    Play(kPortalMap, kPortalZone);
    Kill(kPortal);
    Frame();
    EXPECT_EQ(Heard(), "29:1");
    Kill(kGoblin);
    Frame();
    EXPECT_EQ(Heard(), "30:0");
    EXPECT_EQ(m_pMap->m_byFightState, XEventsIZMap::CLEARED);
    for (int i = 0; i < 300 && m_pMap->m_byFightState != XEventsIZMap::FINISHED; ++i) Frame();
    EXPECT_EQ(m_pMap->m_byFightState, XEventsIZMap::FINISHED);
    EXPECT_EQ(Heard(), "4:0");
    EXPECT_FALSE(Roles(kGoblin).empty());
}

TEST_F(EventsDungeon, RefusesStageTablesOutsideTheDataAndFightsNothing) {
    for (EventsRow row : {kRootName, kDotsName}) {
        ASSERT_TRUE(Enter(row, kPlainZone));
        EXPECT_TRUE(m_log.contains("leaves the data directory!")) << row;
        EXPECT_TRUE(m_log.contains("[virtual bool XEventsIZMap::LoadMapInfo(char const*)] load[")) << row;
        EXPECT_EQ(m_pMap->m_chStage, -1);
        EXPECT_EQ(m_pMap->m_byStageNum, 255);
        EXPECT_TRUE(Roles(kGoblin).empty());
        Frames(5);
        EXPECT_EQ(m_pMap->m_byFightState, XEventsIZMap::FIGHTING) << row;
        EXPECT_EQ(Heard(), "") << row;
        Leave();
        m_log.clear();
    }
}

// A town leaves its kind-4 NPCs hidden and a dungeon leaves everything as it
// is; this map shows every object again on every draw.
TEST_F(EventsDungeon, EveryObjectShowsAgainOnEveryDraw) {
    ASSERT_TRUE(Enter(kGuardMap, kPlainZone));
    XScrSprite::m_byShaderType = 0;  // the picture on
    for (int draw = 0; draw < 2; ++draw) {
        for (XMapObj* obj = m_pMap->m_pHead; obj; obj = obj->m_pLinkNext) obj->SetEnableSee(0);
        m_pMap->visit();
        for (XMapObj* obj = m_pMap->m_pHead; obj; obj = obj->m_pLinkNext)
            EXPECT_TRUE(obj->GetEnableSee()) << draw << " " << int(obj->m_byTypeB);
    }
}

}  // namespace

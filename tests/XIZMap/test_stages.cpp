// The fixture dungeon fought through director frames in the dungeon state's
// order: the stages, their edges and events, the finish in slow motion.
#include <gtest/gtest.h>

#include "DungeonStage.h"
#include "XHelper/XTable/XEdition.h"

namespace {

using Dungeon = xtest::DungeonStage;
using namespace xtest;

TEST_F(Dungeon, IsFoughtStageByStageToItsFinish) {
    ASSERT_TRUE(Enter(kThreeStages));
    EXPECT_EQ(m_pMap->GetType(), XMap::TYPE_IZ);
    EXPECT_EQ(m_pMap->m_byStageNum, 3);
    EXPECT_EQ(m_pMap->m_chStage, 0);
    Begin();
    // Stage 0's edge at once; stage 1's goblin is made and waits hidden.
    EXPECT_EQ(m_pMap->m_dwRightX, 1000u);
    EXPECT_EQ(m_pMap->m_wStageTriggerX, 0);
    std::vector<XRole*> waiting = WithTypeC(Roles(kGoblin), 2);
    ASSERT_EQ(waiting.size(), 1u);
    XRole* hidden = waiting[0];
    EXPECT_EQ(hidden->m_fX, 1400.0f);
    // Finished as it is, it would leave the map on its first tick: it is not ticked.
    hidden->m_byLifeState = 7;
    hidden->m_byMoveMode = 3;
    Frames(3);
    EXPECT_EQ(hidden->m_pMap, m_pMap);
    hidden->m_byLifeState = hidden->m_byMoveMode = 0;
    EXPECT_EQ(Heard(), "");

    // Stage 0 down (its partner-only role is not bound to the stage): the
    // waiting goblin comes alive and the edge grows towards stage 1's end.
    Kill(kGoblin);
    Frame();
    EXPECT_EQ(Heard(), "29:1");
    EXPECT_EQ(m_pMap->m_chStage, 1);
    EXPECT_EQ(hidden->m_byTypeC, 1);
    EXPECT_EQ(m_pMap->m_dwRightXTarget, 2000u);
    EXPECT_EQ(m_pMap->m_wStageTriggerX, 1000);
    const uint32_t edge = m_pMap->m_dwRightX;
    Frames(3);
    EXPECT_EQ(m_pMap->m_dwRightX, edge + 24);
    // Stage 2's boss is made, hidden.
    ASSERT_EQ(Roles(kOgre).size(), 1u);
    EXPECT_EQ(Roles(kOgre)[0]->m_byTypeC, 2);

    // Walking past the old edge.
    Frames(10);
    m_pPlayer->m_fX = 1010;
    Frame();
    EXPECT_EQ(Heard(), "29:0 41:1");

    // Stage 1 down: the boss stage is announced.
    Kill(kGoblin);
    Frame();
    EXPECT_EQ(Heard(), "29:1 29:3");
    EXPECT_EQ(m_pMap->GetBoss(), Roles(kOgre)[0]);

    // The last stage down: slow motion until every enemy has faded.
    Kill(kOgre);
    Frame();
    EXPECT_EQ(Heard(), "30:0");
    EXPECT_EQ(XRole::m_obyIZEnd, 255);
    EXPECT_EQ(m_pMap->m_byFightState, XIZMap::CLEARED);
    EXPECT_NE(XMapObj::m_bySlow, 0);
    for (int i = 0; i < 3000 && m_pMap->m_byFightState != XIZMap::FINISHED; ++i) Frame();
    EXPECT_EQ(m_pMap->m_byFightState, XIZMap::FINISHED);
    EXPECT_EQ(Heard(), "4:0");
    EXPECT_EQ(XMapObj::m_bySlow, 0);
    EXPECT_TRUE(Roles(kOgre).empty());
    // The fight clock stands still once finished.
    const float fought = m_pMap->m_fPassTick;
    EXPECT_GT(fought, 0.0f);
    Frames(5);
    EXPECT_EQ(m_pMap->m_fPassTick, fought);
}

TEST_F(Dungeon, OneStageReachingTheEdgeIsLastAtOnce) {
    ASSERT_TRUE(Enter(kOneStage));
    Begin();
    EXPECT_EQ(m_pMap->m_byLastStage, 255);
    // The trigger of 1 is passed by the player at once.
    EXPECT_EQ(Heard(), "29:0 41:0");
    EXPECT_EQ(XRole::m_obyIZStart, 255);
    Kill(kGoblin);
    Frame();
    EXPECT_EQ(Heard(), "30:0");
}

TEST_F(Dungeon, AnnouncesABossWhereTheStageRowsPlaceOne) {
    ASSERT_TRUE(Enter(kBossRows));
    EXPECT_EQ(m_pMap->m_byStageNum, 6);
    EXPECT_EQ(m_pMap->GetBossId(), kOgre);
    const bool expected[] = {false, true, true, false, false, true};
    for (int8_t stage = 0; stage < 6; ++stage) {
        m_pMap->m_chStage = stage;
        EXPECT_EQ(m_pMap->IsHaveBossCurStage(), expected[stage]) << int(stage);
    }
}

TEST_F(Dungeon, RaisesTheDamageSumEveryFourSeconds) {
    ASSERT_TRUE(Enter(kOneStage));
    Begin();
    Heard();
    m_pMap->m_dwAttackSum = 500;
    std::string heard;
    for (int i = 0; i < 300 && heard.empty(); ++i) {
        Frame();
        heard = Heard();
    }
    EXPECT_EQ(heard, "27:500");
    // The next comes 4 s after, by the game clock.
    m_pMap->m_dwAttackSum = 300;
    const uint32_t due = m_pMap->m_dwAttackTick;
    while (Clock() < due - 100) Frame();
    EXPECT_EQ(Heard(), "");
    while (Clock() < due + 100) Frame();
    EXPECT_EQ(Heard(), "27:300");
    EXPECT_EQ(m_pMap->m_dwAttackSum, 0u);
}

TEST_F(Dungeon, ATouchEndsTheSlowMotionAndIsDeclined) {
    ASSERT_TRUE(Enter(kOneStage));
    Begin();
    XMapObj::m_bySlow = 200;
    EXPECT_FALSE(m_pMap->ccTouchBegan(nullptr, nullptr));
    EXPECT_EQ(XMapObj::m_bySlow, 0);
}

// Refused stage tables leave a map without stages: its reset counts (-1 and
// 255) are not taken for "every stage cleared".
TEST_F(Dungeon, RefusesStageTablesOutsideTheDataAndFightsNothing) {
    for (DungeonRow row : {kRootName, kDotsName}) {
        ASSERT_TRUE(Enter(row));
        EXPECT_TRUE(m_log.contains("leaves the data directory!")) << row;
        EXPECT_TRUE(m_log.contains("[virtual bool XIZMap::LoadMapInfo(char const*)] load[")) << row;
        EXPECT_EQ(m_pMap->m_chStage, -1);
        EXPECT_EQ(m_pMap->m_byStageNum, 255);
        EXPECT_TRUE(Roles(kGoblin).empty());
        Frames(5);
        EXPECT_EQ(m_pMap->m_byFightState, XIZMap::FIGHTING) << row;
        EXPECT_EQ(Heard(), "") << row;
        m_pScene->removeChild(m_pMap, true);
        ReturnMapRoles();
        m_pMap->release();
        m_pMap = nullptr;
        m_log.clear();
    }
}

TEST_F(Dungeon, GuardStagesOfEdition100Are2000PixelsEach) {
    g_wChannelNum = EDITION_100;
    m_pMap = new XIZMap;
    m_pMap->m_wZoneID = kZone;
    m_pMap->m_byGuardNum = 2;
    m_pMap->m_byGuardLvl = 3;  // the boss guard keeps 50 % of its HP
    m_pMap->m_astGuard[0][0] = {1, 600, 200};
    m_pMap->m_astGuard[1][0] = {2, 2600, 200};
    m_pMap->m_astGuard[1][1] = {9, 2700, 200};  // no Guard.xls row
    ASSERT_TRUE(m_pMap->InitByID(kGuardMap));
    EXPECT_EQ(m_pMap->m_byStageNum, 2);
    EXPECT_EQ(m_pMap->m_dwRightX, 2000u);
    Join();
    Begin();
    ASSERT_EQ(Roles(kGoblin).size(), 1u);
    EXPECT_EQ(Roles(kGoblin)[0]->m_byTypeC, 1);
    ASSERT_EQ(Roles(kOgre).size(), 1u);
    XRole* boss = Roles(kOgre)[0];
    EXPECT_EQ(boss->m_byTypeC, 2);
    EXPECT_EQ(boss->m_byTypeB, 11);
    EXPECT_EQ(boss->m_dwMaxHP, 3000u);  // 4,000 + 50 % of the zone, then 50 %
    EXPECT_EQ(boss->m_dwHP, 3000u);
    EXPECT_EQ(boss->m_byDeadAct, 10);
    Heard();

    Kill(kGoblin);
    Frame();
    // No boss announcement in edition 100: the left edge scrolls up instead.
    EXPECT_EQ(Heard(), "29:1");
    EXPECT_EQ(boss->m_byTypeC, 1);
    EXPECT_EQ(m_pMap->m_dwRightXTarget, 4000u);
    EXPECT_EQ(m_pMap->m_wStageTriggerX, 2000);
    EXPECT_EQ(m_pMap->m_wScrollToX, 2000);
    m_pMap->ResetGuard();
    EXPECT_EQ(m_pMap->m_byGuardNum, 0);
    EXPECT_EQ(m_pMap->m_astGuard[1][0].m_wRoleID, 0xFFFF);
}

}  // namespace

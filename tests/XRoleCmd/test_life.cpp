// Death, revival, disappearance and removal, the born skill and the skill
// acts started for scripts, and the dungeon's finish tick.
#include "CmdStage.h"

namespace {

// Calls the role's life-cycle methods directly and checks the state, mode and act they leave,
// along with the log, the events and the map's record of the dead. Life state and move mode work
// as a pair here: dying, reviving and fading out each set both, and NeedRemove decides on the two
// together.
class RoleLife : public xtest::CmdStage {};

TEST_F(RoleLife, DeadTellsTheMapOnceAndReviveHoldsTheRisingActsOnTheirLastFrame) {
    m_rRole.m_dwHP = 50;
    m_rRole.m_byMoveMode = 2;
    m_rRole.Dead();
    EXPECT_EQ(Look(), "16 6 0 0 0");
    EXPECT_EQ(m_rRole.m_dwHP, 0u);
    // The first call set HP to 0, and Dead does nothing for a role already at 0, so the map is
    // told once.
    m_rRole.Dead();
    EXPECT_EQ(m_oMap.m_aDead, std::vector<XRole*>{&m_rRole}) << "a role without HP does not die again";

    m_rRole.Revive();
    EXPECT_EQ(Look(), "17 7 0 0 4");
    EXPECT_EQ(XRole::m_byIsRevive, 255);
    // Each act has three frames, so the last one is 2. Acts 15 and 17 are moved there and stopped,
    // though the role shows only 17.
    for (uint8_t act : {15, 17}) {
        EXPECT_EQ(m_rRole.m_astAct[act].m_wFrame, 2) << int(act);
        EXPECT_EQ(m_rRole.m_astAct[act].m_byEndState, XAnimation::kStopped) << int(act);
    }
    EXPECT_EQ(m_rRole.m_astAct[16].m_wFrame, 0) << "the dying act is left as it was";

    // The flag was raised by the revival above and is cleared, so that a refused one can be seen
    // to leave it alone.
    XRole::m_byIsRevive = 0;
    m_rRole.m_dwHP = 1;
    m_rRole.m_byLifeState = 0;
    m_rRole.Revive();
    EXPECT_EQ(m_rRole.m_byLifeState, 0) << "only a role without HP revives";
    EXPECT_EQ(XRole::m_byIsRevive, 0);
}

TEST_F(RoleLife, DisappearFadesOutAndLogsTheRoleOrItsMissingRow) {
    // A low alpha and a held move are set beforehand, because fading out must start from the full
    // 255 and with no movement.
    m_rRole.m_byAlpha = 30;
    m_rRole.m_byMoveMode = 1;
    m_rRole.Disappear();
    EXPECT_EQ(Look(), "255 8 0 0 0");
    EXPECT_EQ(m_rRole.m_byAlpha, 255);
    EXPECT_TRUE(m_log.contains("【XRole::Disappear】 ")) << "no name text in this stage";
    EXPECT_FALSE(m_log.contains("m_pRoleT is NULL"));
    m_aoRoles[1].Disappear();
    EXPECT_TRUE(m_log.contains("【XRole::Disappear】 m_pRoleT is NULL"));
    EXPECT_EQ(m_aoRoles[1].m_byLifeState, 8);
}

TEST_F(RoleLife, OnlyADeadRoleReadyForRemovalThatIsNotControlledIsRemoved) {
    struct Case {
        uint8_t state;
        uint8_t mode;
        bool controlled;
        bool removed;
    };
    // Only state 7 with mode 3 allows removal, and being the controlled role forbids it; the other
    // cases each change one of these conditions.
    for (const Case& c : {Case{7, 3, false, true}, Case{7, 3, true, false}, Case{7, 2, false, false},
                          Case{7, 5, false, false}, Case{6, 3, false, false}, Case{8, 3, false, false}}) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.mode) + (c.controlled ? " controlled" : ""));
        m_oMap.m_pCtrlRole = c.controlled ? &m_rRole : nullptr;
        m_rRole.m_byLifeState = c.state;
        m_rRole.m_byMoveMode = c.mode;
        EXPECT_EQ(m_rRole.NeedRemove(), c.removed);
    }
    EXPECT_TRUE(m_aoRoles[1].NeedRemove()) << "a role without id";
}

TEST_F(RoleLife, ChangeActExAsksForSkillActsTenToThirteenAndHidesTheRoleFromTargetSearch) {
    Listen(29);
    // The nearest acts on both sides of 10 to 13, and the value for no act, must ask for nothing.
    for (uint8_t act : {9, 14, 255}) {
        m_rRole.ChangeActEx(act);
        EXPECT_EQ(m_rRole.m_byPendingSkill, 255) << int(act);
        EXPECT_EQ(m_rRole.m_bySkipSearch, 0) << int(act);
    }
    // Event 29 needs both this value and edition 100. The skill number is the act less 9, so act
    // 13 asks for skill 4, while the event carries the act less 10, here 3.
    m_rRole.m_byTypeB = 11;
    m_rRole.ChangeActEx(10);
    EXPECT_EQ(m_rRole.m_byPendingSkill, 1);
    EXPECT_EQ(m_rRole.m_bySkipSearch, 255);
    EXPECT_EQ(Events(), "") << "event 29 is edition 100's";
    g_wChannelNum = 100;
    m_rRole.ChangeActEx(13);
    EXPECT_EQ(m_rRole.m_byPendingSkill, 4);
    EXPECT_EQ(Events(), "29:3");
    m_rRole.m_byTypeB = 10;
    m_rRole.ChangeActEx(12);
    EXPECT_EQ(Events(), "29:3");
    // The role is put back to idle so that the pending skill can start. Act 12 was asked for last
    // and has replaced the request for 13.
    Place(0, 0);
    m_rRole.StartPendingSkill();
    EXPECT_EQ(m_rRole.m_byAct, 12);
}

TEST_F(RoleLife, TheBornSkillBringsAWaitingRoleBackToItsPlaceAndPlaysSkillActsOnly) {
    m_rRole.m_byTypeC = 4;
    m_rRole.m_afSavedPos[0] = 300;
    m_rRole.m_afSavedPos[1] = 40;
    m_rRole.m_afSavedPos[2] = 5;
    m_rRole.PlayBornSkill();
    EXPECT_EQ(m_rRole.m_byTypeC, 4) << "no born act";
    // Act 5 is no skill act: the role is still moved to its saved place and m_byTypeC goes from 4
    // to 1, but no skill becomes pending.
    m_rRole.m_byBornAct = 5;
    m_rRole.PlayBornSkill();
    EXPECT_EQ(m_rRole.m_byTypeC, 1);
    EXPECT_EQ(m_rRole.m_fX, 300.0f);
    EXPECT_EQ(m_rRole.m_fY, 40.0f);
    EXPECT_EQ(m_rRole.m_fH, 5.0f);
    EXPECT_EQ(m_rRole.m_byPendingSkill, 255);
    // Zeroed so that a second move to the saved place would show. Born act 11 then asks for skill
    // 11 - 9 = 2.
    m_rRole.m_fX = 0;
    m_rRole.m_byBornAct = 11;
    m_rRole.PlayBornSkill();
    EXPECT_EQ(m_rRole.m_fX, 0.0f) << "only a waiting role moves";
    EXPECT_EQ(m_rRole.m_byPendingSkill, 2);
}

TEST_F(RoleLife, TheFinishTickIsTheDungeonsAlone) {
    // The map holds the same tick in every case, so a 0 comes from the map's type and not from a
    // missing value.
    m_oMap.m_fPassTick = 1234.5f;
    struct Case {
        int map;
        float tick;
    };
    for (const Case& c : {Case{XMap::TYPE_IZ, 1234.5f}, Case{XMap::TYPE_EVENTS_IZ, 1234.5f}, Case{XMap::TYPE_TOWN, 0},
                          Case{XMap::TYPE_CREATE_ROLE, 0}}) {
        OnMap(c.map);
        EXPECT_EQ(m_rRole.GetIZFinishTick(), c.tick) << c.map;
    }
    EXPECT_EQ(m_aoRoles[1].GetIZFinishTick(), 0.0f) << "on no map";
}

}  // namespace

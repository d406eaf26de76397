// The player's auto-battle: the walk up, the hits, the dodge, the run on and
// the step aside, and what holds it back.
#include <gtest/gtest.h>

#include <cstring>

#include "Role/XEffect.h"
#include "XAI/AIStage.h"
#include "XBase/XScreenGlobals.h"

namespace xtest {
namespace {

// A player at (200, 400) fights by itself, and the orders it gives are noted as text for the tests
// to compare. Most tests set up one situation by hand, call PAI_Update once and read the orders
// together with the step, the target and the flee mark; the trail test runs whole ticks instead.
// Step 0 leaves the role to the joystick, steps 1 to 3 are normal hits and step 4 is the skill.
// Orders pile up until cleared, so a test that checks several situations clears them in between.
class AutoBattle : public AIStage {
protected:
    AutoBattle() : m_rPlayer(m_aoNoting[0]) {
        Put(m_rPlayer, kMover, 0, 3, 200, 400);
        m_oBand.m_pCtrlRole = &m_rPlayer;
        XJoystick::m_opCtrlRole = &m_rPlayer;
        m_rPlayer.m_dwMP = m_rPlayer.m_dwMaxMP = 1000;
        m_rPlayer.m_byPAIStep = 1;
        // Directions 0 to 3 get slots 1 to 4, which keeps slot 0 free to mean the normal attack:
        // "skill 0" is a plain hit, and a choice starting at direction 2 gives "skill 3".
        for (uint8_t dir = 0; dir < 4; ++dir) XRole::m_obySkillUse[dir] = uint8_t(dir + 1);
        m_rPlayer.m_aOrders.clear();  // those of its reset and entry
    }
    NotingRole& m_rPlayer;
};

// The fight as a trail: "m" a move order, "kN" skill N ordered, "sN" the step
// became N.
TEST_F(AutoBattle, WalksUpStrikesThreeTimesThenUsesASkillAndStartsOver) {
    XRole* monster = Spawn(kMover, 1, 0, 600, 400);
    plat::ScriptedRandom draws{2};  // every skill choice starts at direction 2
    plat::ScopedRandom scope(draws);
    std::string trail;
    uint8_t step = m_rPlayer.m_byPAIStep;
    for (int tick = 1; tick <= 120; ++tick) {
        // Cleared before every tick so that an order enters the trail once. The step is compared
        // after the orders are added, so a change of step stands behind the orders of its own
        // tick.
        m_rPlayer.m_aOrders.clear();
        Tick();
        for (const std::string& order : m_rPlayer.m_aOrders) {
            if (order.rfind("move", 0) == 0) trail += " m";
            // "skill " is six characters long, so the rest is the slot number.
            if (order.rfind("skill", 0) == 0) trail += " k" + order.substr(6);
        }
        if (step != m_rPlayer.m_byPAIStep) trail += " s" + std::to_string(m_rPlayer.m_byPAIStep);
        step = m_rPlayer.m_byPAIStep;
    }
    // The first round has three groups of hits, for steps 1, 2 and 3. After the skill the step
    // goes to 1 and on to 2 with no new hit between, so later rounds have only two groups before
    // the next skill.
    EXPECT_EQ(trail,
              " m k0 k0 k0 s2 m k0 k0 k0 s3 m k0 k0 k0 s4 m k3 s1 s2 m k0 k0 k0 s3 m k0 k0 k0 s4 m k3 s1 s2 m k0 k0");
    EXPECT_EQ(m_rPlayer.m_pAITarget, monster);
    EXPECT_NEAR(m_rPlayer.m_fX, 600, kRangeX) << "within reach";
    EXPECT_EQ(XRole::m_obyIZStart, 255) << "left as it was";
}

TEST_F(AutoBattle, TheJoystickHasNoHoldOnTheRoleWhileItFightsByItself) {
    for (uint8_t step : {0, 1}) {
        SCOPED_TRACE(int(step));
        m_rPlayer.m_byPAIStep = step;
        m_rPlayer.SendCmd(XRoleCmd{XRoleCmd::MOVE, 1, -1000, 0});
        // Both sides must agree: the command starts the walk, act 2, at step 0 and has no effect
        // at step 1.
        EXPECT_EQ(m_rPlayer.m_byAct == 2, step == 0);
        // Ends the walk of the first pass, which would otherwise still be act 2 when step 1 is
        // checked.
        m_rPlayer.ForceWait();
    }
}

TEST_F(AutoBattle, NothingHappensWhileTheMapLoadsOrTheRoleIsInTheAir) {
    Spawn(kMover, 1, 0, 600, 400);
    // The two obstacles are tried one at a time: first loading with the role on the ground, then
    // the role in the air with loading done. The orders are not cleared between, so the empty list
    // covers both.
    g_byLoadPerc = 99;
    Ticks(20);
    m_rPlayer.m_fH = 30;
    g_byLoadPerc = 255;
    m_rPlayer.PAI_Update();
    EXPECT_EQ(m_rPlayer.Orders(), "");
    EXPECT_EQ(m_rPlayer.m_pAITarget, nullptr) << "no search either";
    m_rPlayer.m_fH = 0;
    m_rPlayer.PAI_Update();
    EXPECT_NE(m_rPlayer.m_pAITarget, nullptr) << "landed: it looks";
}

TEST_F(AutoBattle, TheFourthHitIsTheFirstReadySkillFromARandomDirectionOrElseANormalAttack) {
    struct Case {
        const char* what;
        uint8_t slots[4];
        uint8_t unlearned, cooling;  // slot numbers, 0 none
        int mapKind;
        uint8_t act, cancel;
        long start;
        const char* skill;
    };
    // The search begins at the drawn direction and goes round. In the third case direction 2 holds
    // the cooling slot 3, direction 3 is unassigned, and the search wraps to direction 0 and slot
    // 1. When all four fail, the normal attack is left.
    const Case cases[] = {
        {"all ready", {1, 2, 3, 4}, 0, 0, XMap::TYPE_IZ, 0, 0, 2, "skill 3"},
        {"from 2 round to 0", {1, 2, 3, 4}, 3, 0, XMap::TYPE_IZ, 0, 0, 2, "skill 4"},
        {"a cooling slot is passed", {1, 2, 3, 0xFF}, 0, 3, XMap::TYPE_IZ, 0, 0, 2, "skill 1"},
        {"no direction has a learned skill", {1, 2, 3, 4}, 9, 0, XMap::TYPE_IZ, 0, 0, 1, "skill 0"},
        {"none assigned", {0xFF, 0xFF, 0xFF, 0xFF}, 0, 0, XMap::TYPE_IZ, 0, 0, 0, "skill 0"},
        {"past slot 7", {8, 8, 8, 8}, 0, 0, XMap::TYPE_IZ, 0, 0, 0, "skill 0"},
        {"a dungeon act without its cancel flag stays", {1, 2, 3, 4}, 0, 0, XMap::TYPE_EVENTS_IZ, 4, 0, 0, "skill 0"},
        {"one with it may be left", {1, 2, 3, 4}, 0, 0, XMap::TYPE_IZ, 4, 255, 0, "skill 1"},
        {"the zone's first act may be left", {1, 2, 3, 4}, 0, 0, XMap::TYPE_IZ, 31, 0, 0, "skill 1"},
        {"off dungeons any act may be left", {1, 2, 3, 4}, 0, 0, XMap::TYPE_TOWN, 4, 0, 1, "skill 2"},
    };
    // Only 30 to the right at the same depth, so the role can strike at once instead of ordering a
    // walk first.
    XRole* monster = Spawn(kMover, 1, 0, 230, 400);
    m_rPlayer.m_bObeys = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(XRole::m_obySkillUse, c.slots, 4);
        // The value 9 matches no single slot and stands for all unlearned. An unlearned of 0 falls
        // on slot 0, the normal attack, which is still ordered; cooling needs its extra test so
        // that 0 cools nothing.
        for (uint8_t slot = 0; slot < XRole::kSlots; ++slot)
            m_rPlayer.m_astSkill[slot] = XRole::tagSkill{uint8_t(slot == c.unlearned || c.unlearned == 9 ? 0 : 1), 0,
                                                         uint8_t(slot == c.cooling && c.cooling ? 255 : 0), 0, 0};
        m_rPlayer.m_byMapKind = uint8_t(c.mapKind);
        m_rPlayer.ChangeAct(c.act, true, 9);
        m_rPlayer.m_byLifeState = c.act ? 5 : 0;
        // Written for every case, because act 4 would otherwise keep the 255 that an earlier case
        // gave it.
        m_rPlayer.m_astAct[c.act].m_byBreak = c.cancel;
        m_rPlayer.m_byPendingSkill = 255;
        m_rPlayer.m_pAITarget = monster;
        m_rPlayer.m_byPAIStep = 4;
        m_rPlayer.m_byFlip = 1;
        m_rPlayer.m_aOrders.clear();
        plat::ScriptedRandom draws{c.start};
        plat::ScopedRandom scope(draws);
        m_rPlayer.PAI_Update();
        EXPECT_EQ(m_rPlayer.LastOrder(), c.skill);
        EXPECT_EQ(m_rPlayer.m_byPAIStep, 1);
        EXPECT_EQ(m_rPlayer.m_byFlip, 0) << "turned to the target";
        // Chance decides just the starting direction. One draw is used even when no slot is
        // assigned.
        EXPECT_EQ(draws.drawCount(), 1u);
    }
}

TEST_F(AutoBattle, WithNoEnemyLeftAnIdleRoleRunsOnRightByHalfADesignWidth) {
    m_rPlayer.m_bObeys = false;
    m_rPlayer.PAI_Update();
    EXPECT_EQ(m_rPlayer.Orders(), "move " + std::to_string(200 + SCR_W / 2) + " 400 run");
    m_rPlayer.m_aOrders.clear();
    m_rPlayer.ChangeAct(2, true, 9);
    m_rPlayer.PAI_Update();
    EXPECT_EQ(m_rPlayer.Orders(), "") << "only when it has come to rest";
    // Half the design width is 400 here, so the goal would be 65700. In 16 bits that would wrap to
    // 164 and send the role far back to the left; it is capped at 65535 instead.
    m_rPlayer.m_fX = 65300;
    m_rPlayer.ChangeAct(0, true, 9);
    m_rPlayer.PAI_Update();
    EXPECT_EQ(m_rPlayer.Orders(), "move 65535 400 run") << "the goal fits its field";
}

TEST_F(AutoBattle, ADodgeCancelsThePendingSkillAndRunsOnlyAnIdleRoleToTheNearerEdge) {
    struct Case {
        const char* what;
        uint8_t act, life, step;
        float y;
        const char* orders;
        uint8_t stepAfter, flee;
        bool keepsTarget;
    };
    // At depth 400 both goals, 290 and 510, are 110 away and the tie goes to the top; at 450 the
    // bottom is 60 away and the top 160. Only the run at step 2 moves the step on, sets the flee
    // mark and drops the target.
    const Case cases[] = {
        {"idle, upper half: to the top", 0, 0, 2, 400, "move 200 290 run", 3, 255, false},
        {"idle, lower half: to the bottom", 0, 0, 2, 450, "move 200 510 run", 3, 255, false},
        {"idle at step 4: runs, but keeps its fight", 0, 0, 4, 400, "move 200 290 run", 4, 0, true},
        {"mid-skill: no move, same step", 10, 5, 2, 400, "", 2, 0, true},
        {"skill step: no move", 4, 5, 4, 400, "", 4, 0, true},
    };
    XRole* monster = Spawn(kMover, 1, 0, 700, 400);
    // An effect of the other camp right of the player, facing it at its depth.
    XEffect slash;
    slash.m_byCamp = uint8_t(1 - m_rPlayer.m_byCamp);
    slash.m_byFlip = 1;
    slash.m_fX = m_rPlayer.m_fX + 100;
    m_oBand.AddMapObj(&slash);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The effect follows the player's depth, so it threatens the role in each case and the
        // differences come from act and step alone.
        slash.m_fY = c.y;
        m_rPlayer.ChangeAct(c.act, true, 9);
        m_rPlayer.m_byLifeState = c.life;
        m_rPlayer.m_fY = c.y;
        m_rPlayer.m_byPAIStep = c.step;
        m_rPlayer.m_byPAIFlee = 0;
        m_rPlayer.m_pAITarget = monster;
        m_rPlayer.m_byPendingSkill = 3;
        m_rPlayer.m_aOrders.clear();
        m_rPlayer.PAI_Update();
        EXPECT_EQ(m_rPlayer.Orders(), c.orders);
        // The pending skill is dropped in all five cases, including those in which the role does
        // not run.
        EXPECT_EQ(m_rPlayer.m_byPendingSkill, 255);
        EXPECT_EQ(m_rPlayer.m_byPAIStep, c.stepAfter);
        EXPECT_EQ(m_rPlayer.m_byPAIFlee, c.flee);
        EXPECT_EQ(m_rPlayer.m_pAITarget == monster, c.keepsTarget);
        m_rPlayer.ForceWait();
    }
    // The effect lives on this test's stack, so it must leave the band before it is destroyed, or
    // the band would keep a pointer to it.
    m_oBand.DelMapObj(&slash);
}

TEST_F(AutoBattle, OnceTheDungeonIsFinishedTheRoleStepsAsideOnce) {
    XRole::m_obyIZEnd = 255;
    m_rPlayer.m_bObeys = false;
    // Four updates must yield a single order. The flee mark, 255 after the first, shows that the
    // step aside has been taken.
    for (int i = 0; i < 4; ++i) m_rPlayer.PAI_Update();
    EXPECT_EQ(m_rPlayer.Orders(), "move 200 290 run");
    EXPECT_EQ(m_rPlayer.m_byPAIFlee, 255);
}

TEST_F(AutoBattle, ATargetLeavingTheFightIsDroppedAndTheCountStartsOver) {
    struct Case {
        const char* what;
        uint32_t hp;
        uint8_t act;
        float x;
        const char* orders;
        uint8_t step;
    };
    // Death and a knock-down end the fight with a wait and set the step back to 1. A target beyond
    // the left edge is dropped without an order, and the step stays at 3.
    const Case cases[] = {
        {"dead", 0, 0, 230, "wait", 1},
        {"knocked down", 100, 16, 230, "wait", 1},
        {"left of the band", 100, 0, 90, "", 3},
    };
    XRole* monster = Spawn(kMover, 1, 0, 230, 400);
    m_rPlayer.m_bObeys = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        monster->m_dwHP = c.hp;
        monster->ChangeAct(c.act, true, 9);
        monster->m_fX = c.x;
        m_rPlayer.m_pAITarget = monster;
        m_rPlayer.m_byPAIStep = 3;
        m_rPlayer.m_aOrders.clear();
        m_rPlayer.ChangeAct(0, true, 9);
        m_rPlayer.PAI_Update();
        EXPECT_EQ(m_rPlayer.LastOrder(), c.orders);
        EXPECT_EQ(m_rPlayer.m_pAITarget, nullptr);
        EXPECT_EQ(m_rPlayer.m_byPAIStep, c.step);
    }
}

TEST_F(AutoBattle, PastTheBandsRightEdgeTheRoleHoldsBack) {
    struct Case {
        const char* what;
        float targetX, moveToX;
        uint32_t rightTarget;
        uint8_t act;
        const char* orders;
    };
    // The first two cases differ only in the edge's goal: at 1000 the target at 1100 stays out of
    // reach and the role moves aside, while at 1500 the edge will pass it, so waiting is enough.
    // The last two have a target within the band and a walking goal beyond it.
    const Case cases[] = {
        {"target past the edge that has grown: step aside", 1100, 0, 1000, 0, "move 200 290 run"},
        {"target past an edge still growing: wait for it", 1100, 0, 1500, 0, ""},
        {"a walk past the edge is stopped", 600, 1200, 1000, 2, "wait!"},
        {"an idle role aiming past it is left alone", 600, 1200, 1000, 0, ""},
    };
    XRole* monster = Spawn(kMover, 1, 0, 600, 400);
    m_rPlayer.m_bObeys = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        monster->m_fX = c.targetX;
        m_rPlayer.m_fToX = c.moveToX;
        m_oBand.m_dwRightXTarget = c.rightTarget;
        m_rPlayer.ChangeAct(c.act, true, 9);
        // Speed and moving flag are set along with the act to imitate a walk under way without
        // giving an order that would be noted.
        m_rPlayer.m_fVX = c.act ? 100.0f : 0.0f;
        m_rPlayer.m_byMoving = c.act ? 1 : 0;
        m_rPlayer.m_pAITarget = monster;
        m_rPlayer.m_aOrders.clear();
        m_rPlayer.PAI_Update();
        EXPECT_EQ(m_rPlayer.Orders(), c.orders);
        // Unlike a target past the left edge, one past the right edge is kept.
        EXPECT_EQ(m_rPlayer.m_pAITarget, monster);
    }
}

TEST_F(AutoBattle, ATargetGoingBackToItsPoolIsDropped) {
    XRole* monster = Spawn(kMover, 1, 0, 230, 400);
    m_rPlayer.m_pAITarget = monster;
    m_rPlayer.m_bObeys = false;
    monster->Cleanup();
    m_rPlayer.PAI_Update();
    EXPECT_EQ(m_rPlayer.m_pAITarget, nullptr) << "none left to find";
    // 600 is the player's 200 plus half the design width, the usual run with no enemy; the pooled
    // monster stood at 230.
    EXPECT_EQ(m_rPlayer.Orders(), "move 600 400 run") << "it runs on instead of to the pooled one";
}

TEST_F(AutoBattle, ADeadRoleStopsAndForgetsItsFight) {
    XRole* monster = Spawn(kMover, 1, 0, 230, 400);
    for (uint8_t act : {1, 16}) {
        SCOPED_TRACE(int(act));
        m_rPlayer.ChangeAct(act, true, 9);
        m_rPlayer.m_byLifeState = 7;
        m_rPlayer.m_pAITarget = monster;
        m_rPlayer.m_byPAIFlee = 255;
        m_rPlayer.m_aOrders.clear();
        m_rPlayer.PAI_Update();
        // Act 1 still has to be stopped, while act 16 gets no order. Target and flee mark are
        // cleared either way.
        EXPECT_EQ(m_rPlayer.Orders(), act < 14 ? "wait!" : "");
        EXPECT_EQ(m_rPlayer.m_pAITarget, nullptr);
        EXPECT_EQ(m_rPlayer.m_byPAIFlee, 0);
    }
}

TEST_F(AutoBattle, TheControlledRolesAutoBattleStartsTheStage) {
    XRole::m_obyIZStart = 0;
    m_rPlayer.m_bObeys = false;
    m_rPlayer.PAI_Update();
    EXPECT_EQ(XRole::m_obyIZStart, 254);
    XRole::m_obyIZStart = 0;
    // The joystick still points to the player, so it is the band's controlled role that decides
    // whether the stage starts.
    m_oBand.m_pCtrlRole = nullptr;
    m_rPlayer.PAI_Update();
    EXPECT_EQ(XRole::m_obyIZStart, 0) << "another role's does not";
}
}  // namespace
}  // namespace xtest

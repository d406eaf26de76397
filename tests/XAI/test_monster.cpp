// The monsters' think states: cadence, search, walk, attack choice, flight,
// thresholds and the switches that hold them back.
#include <gtest/gtest.h>

#include <cmath>

#include "XAI/AIStage.h"

namespace xtest {
namespace {

// Runs monsters through their think states and checks the state number, the commands noted and the
// log. From state 0, waiting, a monster that finds a player goes to 1, walking, then 2, attacking,
// 3, casting, and for some rows 4, fleeing; 255 is idle after a failure. Some tests run whole
// ticks, which store the new state; others call one AILogic_ handler, which returns the next
// state, so it can be repeated from the same spot. Most use the stage's first noting role with
// m_bObeys off, which notes commands but stays put. Random choices are scripted where an exact
// result is expected.
constexpr long kPlain = 10;    // thinks every 5 ticks, no skills, no flight
constexpr long kChances = 11;  // skills 1 and 2 at 2,500 each
constexpr long kFleer = 12;    // flees after a skill
constexpr long kOften = 13;    // thinks every tick

// Loads the AI rows before a test body runs, because SetAI with true looks its row up at once and
// leaves a null row for an id it can't find.
class MonsterAI : public AIStage {
protected:
    MonsterAI() {
        AIRow plain;
        plain.m_nThink = 4;
        AIRow chances;
        chances.m_anRate[0] = chances.m_anRate[1] = 2500;
        AIRow fleer;
        fleer.m_nFlee = 1;
        AITable({{kPlain, plain}, {kChances, chances}, {kFleer, fleer}, {kOften, AIRow{}}});
    }
    // The stage's noting role as a monster of camp 1 thinking by `ai`.
    NotingRole& Noting(long ai, float x, float y, uint16_t id = kMover) {
        // The same object serves each call, so a test that calls this in a loop must take the role
        // off the band with DelRole before the next round; the band's list is linked through the
        // role itself.
        NotingRole& role = m_aoNoting[0];
        Put(role, id, 1, 0, x, y);
        // SetAI leaves a monster's think state as it was, so the reset comes first to keep a
        // reused role from starting where its last case ended.
        role.ResetAI();
        role.SetAI(uint16_t(ai), true);
        return role;
    }
};

TEST_F(MonsterAI, ThinksOnTicksOneSixElevenAndWalksToThePlayerItFound) {
    XRole* player = Player(900, 400);
    XRole* monster = Monster(kPlain, 200, 400);
    std::string thoughts;
    for (int tick = 1; tick <= 16; ++tick) {
        Tick();
        // A countdown of 4 right after a tick means the monster thought on that tick. At tick 11
        // the attack finds the player still out of reach and goes back to state 1, so the states
        // alternate 1 and 2.
        if (monster->m_byThinkCD == 4) thoughts += std::to_string(tick) + ":" + std::to_string(monster->m_byAIState) + " ";
    }
    EXPECT_EQ(thoughts, "1:1 6:2 11:1 16:2 ");
    EXPECT_EQ(monster->m_pAITarget, player);
    EXPECT_EQ(monster->m_byAct, 1) << "on its walk";
}

TEST_F(MonsterAI, TheWalkGoesToTheTargetJitteredAndEveryGoalFitsItsCommandField) {
    struct Case {
        const char* what;
        long vertical;
        float ownY, targetX, targetY;
        long jx, jy;  // draws for the two jitters
        const char* walk;
    };
    // The goal is the target plus 20 - jx across and plus 10 - jy in depth, cut to whole numbers:
    // 500.7 + 20 - 39 gives 481, and 400.2 + 10 - 19 gives 391. With the vertical switch and a
    // depth gap above 20 the monster's own x of 200 replaces the target's, giving 220. Results are
    // then held within 0 to 65535, as 5 + 20 - 39 would be negative.
    const Case cases[] = {
        {"most jitter", 0, 380, 500.7f, 400.2f, 0, 0, "walk 520 410"},
        {"least jitter", 0, 380, 500.7f, 400.2f, 39, 19, "walk 481 391"},
        {"vertical, far in depth: own x", 1, 350, 500.7f, 400.2f, 0, 0, "walk 220 410"},
        {"vertical, within the depth range", 1, 390, 500.7f, 400.2f, 0, 0, "walk 520 410"},
        {"a goal left of 0 is 0", 0, 380, 5.0f, 3.0f, 39, 19, "walk 0 0"},
        {"a goal past 65535 is 65535", 0, 380, 70000.0f, 400.0f, 0, 0, "walk 65535 410"},
    };
    AIRow vertical;
    vertical.m_nVertical = 1;
    AITable({{kOften, AIRow{}}, {20, vertical}});
    XRole* target = Player(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotingRole& role = Noting(c.vertical ? 20 : kOften, 200, c.ownY);
        // Set before the handler runs, so the role keeps its place and the goal depends on nothing
        // but the case's numbers.
        role.m_bObeys = false;
        role.m_aCmds.clear();
        role.m_pAITarget = target;
        target->m_fX = c.targetX;
        target->m_fY = c.targetY;
        plat::ScriptedRandom draws{c.jx, c.jy};
        plat::ScopedRandom scope(draws);
        EXPECT_EQ(role.AILogic_MoveTo(), 2);
        EXPECT_EQ(role.Commands(), c.walk);
        EXPECT_EQ(draws.drawCount(), 2u) << "jx, then jy";
        m_oBand.DelRole(&role);
    }
}

TEST_F(MonsterAI, InRangeItWaitsFacesTheTargetAndPicksASkillByTheCumulativeChances) {
    XRole* target = Player(230, 410);
    NotingRole& role = Noting(kChances, 200, 400);
    role.m_bObeys = false;
    // Starts turned away, so the 0 expected below shows that the attack turned it.
    role.m_byFlip = 1;
    role.m_pAITarget = target;
    // The chances add up: draws below 2,500 give skill 1, from there to below 5,000 skill 2, and
    // the rest the plain skill 0. The pairs sit on both sides of each limit.
    const std::pair<long, const char*> draws[] = {{0, "skill 1"}, {2499, "skill 1"}, {2500, "skill 2"},
                                                   {4999, "skill 2"}, {5000, "skill 0"}, {19999, "skill 0"}};
    for (const auto& [draw, skill] : draws) {
        SCOPED_TRACE(draw);
        role.m_aCmds.clear();
        plat::ScriptedRandom scripted{draw};
        plat::ScopedRandom scope(scripted);
        EXPECT_EQ(role.AILogic_Attack(), 3);
        EXPECT_EQ(role.Commands(), std::string("wait, ") + skill);
        EXPECT_EQ(role.m_byFlip, 0) << "turned to the target on its right";
    }
    // Seeded: half of the attacks are skills 1 or 2.
    int counts[5] = {};
    // The scripted source ended with the loop above, so these draws come from the generator the
    // stage seeded. At 2,500 in 10,000, 4000 attacks give about 1000 of skill 1; the margin of 120
    // is over four standard deviations.
    for (int i = 0; i < 4000; ++i) {
        role.m_aCmds.clear();
        role.AILogic_Attack();
        // The wait is sent first and the skill last, so back() is the skill.
        ++counts[role.m_aCmds.back().flag];
    }
    EXPECT_NEAR(counts[0], 2000, 150);
    EXPECT_NEAR(counts[1], 1000, 120);
    EXPECT_NEAR(counts[2], 1000, 120);
    EXPECT_EQ(counts[3] + counts[4], 0);

    // 51 across, one more than the reach of 50.
    target->m_fX = 251;  // just out of reach: walk again
    EXPECT_EQ(role.AILogic_Attack(), 1);
}

TEST_F(MonsterAI, ASpeedlessMonsterOutOfRangeGoesBetweenTwoAndFourAndNeverWalks) {
    XRole* target = Player(600, 400);
    NotingRole& role = Noting(kFleer, 200, 400, kStill);
    role.m_bObeys = false;
    role.m_pAITarget = target;
    role.m_byAIState = 2;
    std::string states;
    // State 2 finds the target out of reach and, having no speed, goes to 4 instead of 1; state 4
    // has no flight to make and returns to 2. Commands are not cleared in between, so the empty
    // text below covers these ticks as well as the direct AIFlee call.
    for (int i = 0; i < 4; ++i) {
        Tick();
        states += std::to_string(role.m_byAIState) + " ";
    }
    EXPECT_EQ(states, "4 2 4 2 ");
    role.AIFlee();
    EXPECT_EQ(role.Commands(), "") << "no walk, no flight";
}

TEST_F(MonsterAI, FleePointsKeepClearOfTheBandEdgesAndTheirDepthIsDrawnBelowTheBandsHeight) {
    XRole* target = Player(500, 400);
    NotingRole& role = Noting(kFleer, 400, 400);
    role.m_bObeys = false;
    role.m_pAITarget = target;
    struct Band {
        uint16_t left;
        uint32_t right;
        uint16_t top, bottom;
        long minX, maxX, minY, maxY;
    };
    // x is held between left + 110 and right - 60, and the upper limit wins when they cross: 210
    // against 140 gives 140. Depth is drawn below the band's height, then held 10 inside its
    // edges. For 300 to 500 a draw is at most 199, so it is raised to 310; for 0 to 400 the draws
    // reach both 10 and 390.
    const Band bands[] = {
        {100, 1000, 300, 500, 210, 940, 310, 310},  // y below 200 is raised to 310: always 310
        {100, 1000, 400, 0, 210, 940, 10, 390},     // top and bottom either way round
        {100, 200, 300, 300, 140, 140, 400, 400},   // narrow: right - 60; flat: own y
        {0, 50, 300, 500, 0, 0, 310, 310},          // right edge below 60: x 0, not a wrapped bound
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.right);
        m_oBand.m_wLeftX = band.left;
        m_oBand.m_dwRightX = band.right;
        m_oBand.m_wTopY = band.top;
        m_oBand.m_wBottomY = band.bottom;
        long minX = 99999, maxX = -1, minY = 99999, maxY = -1;
        for (int i = 0; i < 500; ++i) {
            role.m_aCmds.clear();
            // Starting points from 150 to 649 let the flights run into both x limits, which the
            // exact minimum and maximum below rely on.
            role.m_fX = float(150 + i % 700);
            role.AIFlee();
            ASSERT_EQ(role.m_aCmds.size(), 1u);
            const long x = uint16_t(role.m_aCmds[0].a), y = uint16_t(role.m_aCmds[0].b);
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, band.minX);
        EXPECT_EQ(maxX, band.maxX);
        EXPECT_EQ(minY, band.minY);
        EXPECT_EQ(maxY, band.maxY);
    }
}

TEST_F(MonsterAI, AfterASkillAFleerMakesItsDrawnFleeWalksAndAttacksAgain) {
    XRole* target = Player(500, 400);
    NotingRole& role = Noting(kFleer, 400, 400);
    role.m_bObeys = false;
    role.m_pAITarget = target;
    // The skill state is left once the act's animation has ended; setting this by hand saves
    // running it.
    role.m_astAct[0].m_byEndState = XAnimation::kEnded;
    // The first draw is the number of flights, followed by a pair for each of the three walks. The
    // role never moves from x 400, so the three goals are the same, and the depth of 50 is raised
    // to 310.
    plat::ScriptedRandom draws{2, 100, 50, 100, 50, 100, 50};
    plat::ScopedRandom scope(draws);
    EXPECT_EQ(role.AILogic_Skill(), 4) << "drew 2 flights";
    EXPECT_EQ(role.m_byFleeCnt, 2);
    EXPECT_EQ(role.AILogic_Flee(), 4);
    EXPECT_EQ(role.AILogic_Flee(), 4);
    EXPECT_EQ(role.m_byFleeCnt, 0);
    EXPECT_EQ(role.AILogic_Flee(), 2) << "back to the attack";
    EXPECT_EQ(role.Commands(), "walk 300 310, walk 300 310, walk 300 310");
    // Act, moving flag and speed together make the role look under way. The handler must then keep
    // the state and leave the count at 1.
    role.ChangeAct(1, true, 9);
    role.m_byMoving = 1;
    role.m_fVX = 50;
    role.m_byFleeCnt = 1;
    EXPECT_EQ(role.AILogic_Flee(), 4) << "still on its way";
    EXPECT_EQ(role.m_byFleeCnt, 1);
}

TEST_F(MonsterAI, ThresholdAOfZeroFiresOnceUntilAThinkInWaitingSeesFullHPAgain) {
    for (long threshold : {0L, 1L}) {
        SCOPED_TRACE(threshold);
        AIRow row;
        row.m_nHPA = threshold;
        row.m_nSkillA = 3;
        row.m_nHPB = 255;  // never crossed
        AITable({{30, row}});
        NotingRole& role = Noting(30, 200, 400);
        role.m_bObeys = false;
        role.m_aCmds.clear();
        std::string trail;
        // Waiting is called directly, so each HP value is one think in waiting whatever the last
        // call returned. With threshold 0, the first 99 fires, the second doesn't, 100 arms it
        // again and 50 fires. With 1, even 50 of 100 HP is not low enough. No player is on the
        // band, so the 3 comes from the threshold.
        for (uint32_t hp : {100u, 99u, 99u, 100u, 50u}) {
            role.m_dwHP = hp;
            trail += std::to_string(role.AILogic_Wait()) + " ";
        }
        EXPECT_EQ(trail, threshold == 0 ? "0 3 0 0 3 " : "0 0 0 0 0 ");
        EXPECT_EQ(role.Commands(), threshold == 0 ? "skill 3, skill 3" : "");
        m_oBand.DelRole(&role);
    }
}

TEST_F(MonsterAI, AKindFourRoleThinksAtZeroHPCastingSkillOneByItsChanceThenWaitsAgain) {
    NotingRole& role = Noting(kChances, 200, 400);
    role.m_bObeys = false;
    role.m_byTypeB = 4;
    role.m_dwHP = 0;
    role.m_astAct[0].m_byEndState = XAnimation::kEnded;
    // The draws lie on either side of the 2,500 chance. Missing it casts nothing but still goes to
    // state 3, and the ended act then leads back to 0.
    for (const auto& [draw, commands] : {std::pair<long, const char*>{2499, "skill 1"}, {2500, ""}}) {
        SCOPED_TRACE(draw);
        role.m_aCmds.clear();
        plat::ScriptedRandom scripted{draw};
        plat::ScopedRandom scope(scripted);
        EXPECT_EQ(role.AILogic_Wait(), 3);
        EXPECT_EQ(role.Commands(), commands);
        EXPECT_EQ(role.AILogic_Skill(), 0);
    }
}

TEST_F(MonsterAI, SetAIIgnoresTheReservedIdsStoresOrLoadsOthersAndPutsPetsIntoFollowing) {
    XRole& role = *Monster(kPlain, 200, 400);
    const XAIT* row = role.m_pAIData;
    // Both ids must leave the stored id and the loaded row untouched, even with loading asked for.
    for (unsigned short id : {65500, 0xFFFF}) {
        role.SetAI(id, true);
        EXPECT_EQ(role.m_wAIID, kPlain);
        EXPECT_EQ(role.m_pAIData, row);
    }
    role.SetAI(kFleer, false);
    EXPECT_EQ(role.m_wAIID, kFleer);
    EXPECT_EQ(role.m_pAIData, row) << "stored, not loaded";
    role.m_byAIState = 2;
    role.SetAI(kFleer, true);
    EXPECT_EQ(role.m_byAIState, 2) << "others keep their state";
    // An id without a row clears the row pointer instead of keeping the old row.
    role.SetAI(77, true);
    EXPECT_EQ(role.m_pAIData, nullptr);
    EXPECT_TRUE(m_log.contains("[ERROR]XRole::SetAI 77 is not exist!"));
    role.m_byTypeB = 2;
    role.SetAI(kPlain, true);
    EXPECT_EQ(role.m_byAIState, 5);
    g_wChannelNum = 100;
    role.SetAI(kPlain, true);
    EXPECT_EQ(role.m_byAIState, 6);
}

TEST_F(MonsterAI, BeforeTheStageStartsOnlyKindOneThinksAndSwitchingTheAIOffSendsThinkersBackToWaiting) {
    Player(900, 400);
    XRole* monster = Monster(kOften, 200, 400);
    XRole* kindOne = Monster(kOften, 220, 400);
    kindOne->m_byTypeB = 1;
    // Anything but 255 here stands for a stage not yet started; the stage's constructor sets 255.
    XRole::m_obyIZStart = 254;
    Ticks(3);
    EXPECT_EQ(monster->m_byAIState, 0);
    EXPECT_EQ(monster->m_pAITarget, nullptr);
    EXPECT_NE(kindOne->m_byAIState, 0) << "found the player and walks";

    XRole::m_obyIZStart = 255;
    Ticks(2);
    // Must hold before the AI is switched off, or finding the monster in act 0 afterwards would
    // prove nothing.
    ASSERT_EQ(monster->m_byAct, 1);
    XRole::m_obyAIEnabled = 0;
    Tick();
    for (XRole* role : {monster, kindOne}) {
        EXPECT_EQ(role->m_byMoveMode, 0);
        EXPECT_EQ(role->m_byAct, 0) << "waiting";
    }
    const float x = monster->m_fX;
    Ticks(10);
    EXPECT_EQ(monster->m_fX, x) << "and staying";
}

TEST_F(MonsterAI, AFailedHandlerLeavesTheAIIdleWithTheCatchLine) {
    XRole* target = Player(210, 400);
    NotingRole& role = Noting(kOften, 200, 400);
    role.m_pAITarget = target;
    role.m_byAIState = 2;
    // SendCmd throws before it notes the command, which is why m_aCmds is still empty at the end.
    // The target is 10 away, so the attack sends a command at once.
    role.m_bThrows = true;
    Tick();
    EXPECT_EQ(role.m_byAIState, 255);
    EXPECT_TRUE(m_log.contains("Role/XRoleAI("));
    role.m_bThrows = false;
    Ticks(3);
    EXPECT_EQ(role.m_byAIState, 255) << "idle until reset";
    EXPECT_TRUE(role.m_aCmds.empty());
}

TEST_F(MonsterAI, ATargetGoingBackToItsPoolIsDroppedAndTheMonsterLooksAgain) {
    // The pool's clean-up reaches pooled thinkers; the AI itself drops it for any other.
    XRole* player = Player(210, 400);
    XRole* pooled = Monster(kOften, 200, 400);
    NotingRole& own = Noting(kOften, 200, 400);
    own.m_bObeys = false;
    for (XRole* monster : {pooled, static_cast<XRole*>(&own)}) {
        monster->m_pAITarget = player;
        monster->m_byAIState = 2;
    }
    // The pooled monster loses its target inside this call; the stage's own role keeps it until
    // its next frame, hence the Tick before both are checked.
    player->Cleanup();
    EXPECT_EQ(pooled->m_pAITarget, nullptr);
    Tick();
    for (XRole* monster : {pooled, static_cast<XRole*>(&own)}) {
        EXPECT_EQ(monster->m_pAITarget, nullptr);
        EXPECT_EQ(monster->m_byAIState, 0);
    }
    EXPECT_EQ(own.Commands(), "") << "no attack on the pooled one";
}

TEST_F(MonsterAI, ADeadThinkerDropsItsTargetAndAHurtOneDropsADeadTarget) {
    XRole* player = Player(210, 400);
    NotingRole& role = Noting(kOften, 200, 400);
    role.m_pAITarget = player;
    role.m_byAIState = 2;
    // Life state 6 drops even a live target and resets the state; 5 keeps the target until its HP
    // is 0.
    role.m_byLifeState = 6;
    EXPECT_FALSE(role.AICommon());
    EXPECT_EQ(role.m_pAITarget, nullptr);
    EXPECT_EQ(role.m_byAIState, 0);
    role.m_pAITarget = player;
    role.m_byLifeState = 5;
    EXPECT_FALSE(role.AICommon());
    EXPECT_EQ(role.m_pAITarget, player) << "a live target stays";
    player->m_dwHP = 0;
    EXPECT_FALSE(role.AICommon());
    EXPECT_EQ(role.m_pAITarget, nullptr);
}

}  // namespace
}  // namespace xtest

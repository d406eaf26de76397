// The rules of a fight that run across many ticks, through the map's frame:
// the endless zone's acts and facing, jumping and landing, one air attack a
// jump, hit-stop, slow motion at a boss's death, the controlled role's
// command filters and the dungeon's start, MP regeneration and costs with
// their events, cool-downs on the game clock, and a skill's frame data.
#include "DuelPair.h"

namespace {

using namespace xtest::duel;

using Rules = xtest::Duel;

TEST_F(Rules, AJumpLandsUnderGravityAndTheHeldDirectionWaitsForANewCommand) {
    // The first argument after MOVE chooses running (1, speed 200) or walking (0, speed 100); the
    // other two are the direction.
    Send(m_pHero, XRoleCmd::MOVE, 1, 1000, 0);
    Ticks(1);
    ASSERT_EQ(m_pHero->m_byAct, 2) << "running";
    m_pHero->Jump();
    EXPECT_EQ(m_pHero->m_byAct, 3);
    const float from = m_pHero->m_fX;
    // h after n ticks: 15 n - 0.72 n (n - 1), first below 0 at n = 22.
    Ticks(1);
    ASSERT_GT(m_pHero->m_fH, 0.0f);
    // The leading 1 is the tick already run above. By the formula the height is 315 - 302.4 = 12.6
    // at n = 21 and 330 - 332.64 = -2.64 at n = 22, where the role is set on the ground.
    const int air = 1 + TicksUntil([&] { return m_pHero->m_fH == 0.0f; });
    EXPECT_EQ(air, 22);
    // The frame's wait comes before its move: idle by the next one.
    if (m_pHero->m_byLifeState == 3) Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 0) << "idle on landing, the jump act still playing";
    EXPECT_EQ(m_pHero->m_byLifeState, 0);
    // 22 ticks of 0.03 at speed 200 make 132. The tolerance of 0.5 is far below the 6 of one tick,
    // so a tick too many or too few would fail.
    EXPECT_NEAR(m_pHero->m_fX - from, 22 * 0.03f * 200, 0.5f) << "it ran on in the air";
    Send(m_pHero, XRoleCmd::MOVE, 1, 1000, 0);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 0) << "the same move again is dropped";
    // Only the gait differs from the dropped command, and that is enough to make it a new one.
    Send(m_pHero, XRoleCmd::MOVE, 0, 1000, 0);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 1) << "a different one walks";
    EXPECT_FLOAT_EQ(m_pHero->m_fVX, 100);
}

TEST_F(Rules, OneAirAttackAJump) {
    m_pHero->Jump();
    // Three ticks lift the hero to about 45 - 4.3 = 40.7, so the same request that starts act 4 on
    // the ground starts act 9 here.
    Ticks(3);
    Send(m_pHero, XRoleCmd::SKILL, 0);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 9);
    EXPECT_GT(m_pHero->m_fH, 0.0f);
    // The first attack must be over while the hero still flies; otherwise the refusal below could
    // come from an act still playing rather than from the limit of one a jump.
    TicksUntil([&] { return m_pHero->m_astAct[9].m_byEndState == XAnimation::kEnded; });
    ASSERT_GT(m_pHero->m_fH, 0.0f) << "still in the air";
    Send(m_pHero, XRoleCmd::SKILL, 0);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 9) << "a second air attack is refused";
    // The act number alone cannot tell a refusal from a restart, since both show 9; the end state
    // can.
    EXPECT_EQ(m_pHero->m_astAct[9].m_byEndState, XAnimation::kEnded) << "not restarted";
    TicksUntil([&] { return m_pHero->m_fH == 0.0f; });
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byLifeState, 0);
}

TEST_F(Rules, AVictimInHitStopHoldsItsActWhileItsHitSparkRuns) {
    Lua("hero:SetAttPhy(300)");
    Send(m_pHero, XRoleCmd::SKILL, 0);
    ASSERT_TRUE(UntilHit(m_pHero, m_pBrute));
    const uint8_t act = m_pBrute->m_byAct;
    const uint16_t frame = m_pBrute->m_astAct[act].m_wFrame;
    XEffect* spark = m_pBrute->m_lstEffect.m_pHead;
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->m_wEffectID, kSpark) << "the hit effect, bound to the victim";
    const float x = m_pBrute->m_fX;
    // A slash holds its victim for 3 frames. Frame and place are compared before each tick, so the
    // loop covers the whole hold while the spark, which has its own animation, keeps stepping.
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(m_pBrute->m_astAct[act].m_wFrame, frame);
        EXPECT_FLOAT_EQ(m_pBrute->m_fX, x);
        const uint16_t sparkFrame = spark->m_stAni.m_wFrame;
        Ticks(1);
        EXPECT_NE(spark->m_stAni.m_wFrame, sparkFrame) << "the spark runs";
    }
    // The third tick brings the hold to 0 without moving the act; the frame changes on the tick
    // after it.
    EXPECT_EQ(m_pBrute->m_astAct[act].m_wHold, 0);
    Ticks(1);
    EXPECT_NE(m_pBrute->m_astAct[act].m_wFrame, frame) << "the hurt act goes on";
}

// Kind and the instance map's boss-death flag: whether a death starts slow motion.
struct SlowRow {
    uint8_t kind;
    // 1 when the map already counts its boss as dead: then even a kind that otherwise slows the
    // fight, 17, does not.
    uint8_t bossDead;
    bool slow;
};

class SlowMotion : public xtest::Duel, public ::testing::WithParamInterface<SlowRow> {};

TEST_P(SlowMotion, ABossDeathSlowsEveryoneDown) {
    const SlowRow& row = GetParam();
    m_oMap.m_byBossDead = row.bossDead;
    XRole* boss = Enter("boss", kBrute, row.kind, 1, 160);
    // The brute is sent far off, out of the slash's reach, to serve as the bystander whose slowed
    // animation and walk are measured below.
    Lua("boss:SetMaxHp(5) boss:SetHp(5) hero:SetAttPhy(300) hero:SetCriMul(1) brute:SetPosition(900, 300, 0)");
    Send(m_pHero, XRoleCmd::SKILL, 0);
    ASSERT_TRUE(UntilHit(m_pHero, boss));
    ASSERT_EQ(boss->m_dwHP, 0u);
    EXPECT_EQ(XMapObj::m_bySlow != 0, row.slow);
    if (!row.slow) return;
    EXPECT_EQ(XMapObj::m_bySlow, 255);
    Ticks(1);
    EXPECT_EQ(XMapObj::m_bySlow, 254) << "each map frame counts it down";
    // Animation steps only where the counter is a multiple of 5; moves by a fifth.
    Send(m_pBrute, XRoleCmd::MOVE, 0, 1000, 0);
    int steps = 0;
    float x = m_pBrute->m_fX;
    // The counter stands at 254, so 20 ticks pass the multiples 250, 245, 240 and 235: four
    // animation steps.
    for (int tick = 0; tick < 20; ++tick) {
        const uint16_t frame = m_pBrute->m_astAct[m_pBrute->m_byAct].m_wFrame;
        Ticks(1);
        steps += m_pBrute->m_astAct[m_pBrute->m_byAct].m_wFrame != frame;
    }
    EXPECT_EQ(steps, 4);
    // At a fifth of walking speed the 20 ticks cover 20 * 0.03 * 0.2 * 100 = 12, against 60 at
    // full speed.
    EXPECT_NEAR(m_pBrute->m_fX - x, 20 * 0.03f * 0.2f * 100, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SlowMotion,
                         ::testing::Values(SlowRow{17, 0, true}, SlowRow{11, 0, true}, SlowRow{17, 1, false},
                                           SlowRow{9, 0, false}));

TEST_F(Rules, TheControlledRolesCommandsStartTheDungeonAndAreFiltered) {
    // 0 is the dungeon not yet started. The hero's first command other than a wait takes it to
    // 254, and its first hit on a monster to 255.
    XRole::m_obyIZStart = 0;
    Lua("hear(GUILD_MOVEEND) heard = {}");
    Send(m_pHero, XRoleCmd::WAIT);
    EXPECT_EQ(XRole::m_obyIZStart, 0) << "a wait starts nothing";
    Send(m_pHero, XRoleCmd::MOVE, 0, 0, 1000);
    EXPECT_EQ(XRole::m_obyIZStart, 254);
    Send(m_pHero, XRoleCmd::MOVE, 0, 0, 1000);
    Ticks(2);
    EXPECT_EQ(Heard(), "32:0") << "the identical move is dropped";
    EXPECT_FLOAT_EQ(m_pHero->m_fVY, 100);
    Send(m_pHero, XRoleCmd::WAIT);
    Send(m_pHero, XRoleCmd::MOVE, 0, 0, 1000);
    // No tick has run since the last Send, so the event comes from taking the command and not from
    // the map's frame.
    EXPECT_EQ(Heard(), "32:0 32:0") << "a wait in between lets it through";
    Send(m_pBrute, XRoleCmd::MOVE, 0, 0, 1000);
    EXPECT_EQ(Heard(), "32:0 32:0") << "only the controlled role's";
    Lua("hero:UsePlayerAI()");
    Send(m_pHero, XRoleCmd::JUMP);
    Ticks(1);
    EXPECT_NE(m_pHero->m_byAct, 3) << "the auto-battle drives the role itself";
    // Control has to be given back before the attack, because a command sent during the
    // auto-battle is not carried out.
    Lua("hero:ResetPAI() hero:SetAttPhy(300)");
    Send(m_pHero, XRoleCmd::SKILL, 0);
    ASSERT_TRUE(UntilHit(m_pHero, m_pBrute));
    EXPECT_EQ(XRole::m_obyIZStart, 255) << "the first hit on a monster wakes the dungeon";
}

TEST_F(Rules, MPComesBackEverySecondOfTheGameClockAndSkillsSpendIt) {
    // The slot is filled because a SKILL request of n + 1 means skill slot n, while 0 stays the
    // attack chain.
    Lua("hear(MP_CHANGE) hear(MP_NOTENOUGH) hero:SetMaxMp(100) hero:SetMp(0) hero:SetReMp(2) heard = {}"
        " XRole:setSKillPosByDir(0, 0)");
    Ticks(1);
    EXPECT_EQ(m_pHero->m_dwMP, 5u) << "3 + the bonus at once";
    EXPECT_EQ(Heard(), "24:0");
    // 58 ticks of 16.667 ms are 967 ms after the first regeneration, just short of the second; two
    // more reach 1000 ms.
    Ticks(58);
    EXPECT_EQ(m_pHero->m_dwMP, 5u);
    Ticks(2);
    EXPECT_EQ(m_pHero->m_dwMP, 10u) << "a second later";
    // 12 is above the cost of 10 and leaves 2. The events are emptied after SetMp so that the one
    // expected below is the skill's.
    Lua("hero:SetMp(12) heard = {}");
    Send(m_pHero, XRoleCmd::SKILL, 1);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 10);
    EXPECT_EQ(m_pHero->m_dwMP, 2u) << "slot 0 costs 10 at level 1";
    EXPECT_EQ(Heard(), "24:0");
    // The cooling value starts at 255 and is back at 0 when the skill may be used again.
    EXPECT_EQ(m_pHero->m_astSkill[0].m_byCooling, 255);
}

TEST_F(Rules, Edition100RegeneratesByItsConfigRow) {
    g_wChannelNum = 100;
    Lua("hear(MP_CHANGE) hero:SetMaxMp(100) hero:SetMp(0) hero:SetReMp(2) heard = {}");
    Ticks(1);
    EXPECT_EQ(m_pHero->m_dwMP, 7u) << "Config row 34: 7, the bonus left out";
    // 29 ticks are 483 ms, still within the 500; the two that follow make 517.
    Ticks(29);
    EXPECT_EQ(m_pHero->m_dwMP, 7u);
    Ticks(2);
    EXPECT_EQ(m_pHero->m_dwMP, 14u) << "every 500 ms";
    Lua("hero:SetMp(99)");
    Ticks(31);
    EXPECT_EQ(m_pHero->m_dwMP, 100u) << "capped";
    // One event for each of the three regenerations, including the last, which the cap cut from 7
    // to 1.
    EXPECT_EQ(Heard(), "24:0 24:0 24:0");
}

TEST_F(Rules, ACoolDownRunsOnTheGameClock) {
    Lua("XRole:setSKillPosByDir(0, 0) hero:SetMaxMp(100) hero:SetMp(100)");
    Send(m_pHero, XRoleCmd::SKILL, 1);
    Ticks(1);
    ASSERT_EQ(m_pHero->m_byAct, 10);
    // Waits for the skill's act to finish, so that the refusal below is due to the cool-down
    // alone. The ticks count towards its length.
    int ticks = TicksUntil([&] { return m_pHero->m_byAct == 0; });
    Send(m_pHero, XRoleCmd::SKILL, 1);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 0) << "cooling: refused";
    EXPECT_EQ(m_pHero->m_byPendingSkill, 255) << "and the request cleared";
    // The 1 is the tick that carried the refused request, which falls within the cool-down too.
    ticks += 1 + TicksUntil([&] { return m_pHero->m_astSkill[0].m_byCooling == 0; });
    // 1500 ms of the game clock from the start: 90 ticks of 16.667 ms, and
    // the one that sees the end tick passed.
    EXPECT_GE(ticks, 90);
    EXPECT_LE(ticks, 91);
    // The refused request was cleared, not kept for later, so the skill has to be asked for again.
    Send(m_pHero, XRoleCmd::SKILL, 1);
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 10);
}

TEST_F(Rules, ASkillsFramesMoveTheRoleCutInAndLeaveAnAfterImage) {
    Lua("XRole:setSKillPosByDir(0, 0) hero:SetMaxMp(100) hero:SetMp(100) hear(ON_CUTIN) heard = {}");
    const float x = m_pHero->m_fX;
    Send(m_pHero, XRoleCmd::SKILL, 1);
    Ticks(1);
    EXPECT_EQ(Heard(), "56:1") << "frame 0 cuts in with the role id";
    Ticks(1);
    EXPECT_FLOAT_EQ(m_pHero->m_fX, x + 12) << "frame 1 moves it";
    // The conditional gives 0 for an empty list, so a missing blast fails the comparison instead
    // of reading through a null head.
    EXPECT_EQ(m_pHero->m_lstEffect.m_pHead ? m_pHero->m_lstEffect.m_pHead->m_wEffectID : 0, kBlast);
    Ticks(1);
    ASSERT_EQ(m_pHero->m_byAfterImgCount, 1) << "frame 2 stays";
    const XRole::tagAfterImage& img = m_pHero->m_astAfterImg[m_pHero->m_byAfterImgHead];
    EXPECT_EQ(img.m_byAct, 10);
    // Integer division: 255 / 6 is 42.
    EXPECT_EQ(img.m_byStep, 255 / 6);
}

// The endless zone's acts 33 and 34 are skill acts in edition 100.
class Endless : public xtest::Duel {
protected:
    // The base class sets up the map and both roles first; the edition changes after that but
    // before the first tick.
    Endless() : Duel(XMap::TYPE_EVENTS_IZ, 11) { g_wChannelNum = 100; }
};

TEST_F(Endless, TheControlledHeroPlaysItsOwnSetAndNeverFacesLeft) {
    EXPECT_EQ(m_pHero->m_byAct, 31);
    EXPECT_EQ(m_pBrute->m_byAct, 0) << "only the controlled role";
    Send(m_pBrute, XRoleCmd::MOVE, 0, -1000, 0);
    Ticks(1);
    EXPECT_LT(m_pBrute->m_fVX, 0.0f);
    EXPECT_EQ(m_pBrute->m_byFlip, 0) << "on this zone every role keeps facing right";
    // Stops the brute's walk to the left, so that it stands still for the hero's slash.
    Send(m_pBrute, XRoleCmd::WAIT);
    Lua("hero:SetAttPhy(300)");
    Send(m_pHero, XRoleCmd::SKILL, 0);
    ASSERT_TRUE(UntilHit(m_pHero, m_pBrute));
    EXPECT_EQ(m_pHero->m_byAct, 33) << "the attack chain's act";
    // Asked for again while act 33 plays, as would lead from act 4 to 5 on an ordinary map; here
    // the hero goes back to its idle act 31.
    Send(m_pHero, XRoleCmd::SKILL, 0);
    TicksUntil([&] { return m_pHero->m_byAct != 33; });
    EXPECT_EQ(m_pHero->m_byAct, 31) << "no chain from 33";
    const float x = m_pHero->m_fX;
    Send(m_pHero, XRoleCmd::MOVE, 0, -1000, 0);
    Ticks(3);
    EXPECT_EQ(m_pHero->m_byAct, 32);
    EXPECT_LT(m_pHero->m_fX, x);
    EXPECT_EQ(m_pHero->m_byFlip, 0) << "walking left, facing right";
}

}  // namespace

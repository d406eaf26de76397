// The life states in the frame: skill acts ending with the resend of the
// held command, landing, dodges, moves that stop, death with its acts, fade
// and removal, the soul, death and replacement roles, revive counts, the
// revival fade-in, the get-up blink, and the window demo.
#include "FrameStage.h"

#include <gmock/gmock.h>

#include "Game/XGameStateManger.h"

namespace {

// Runs the role's frame update step by step and checks how one life state gives way to the next:
// skill, jump, dodge or hurt back to idle, and death through lying down and fading to removal or
// revival. Look() gives act, life state, x speed, vertical speed and move mode in one string, and
// FramesWhile measures how long a state lasts. Where a death may leave a soul, a scripted random
// draw settles it. The load percentage, the edition and the revive mark are shared between roles.
class RoleFrameLife : public xtest::FrameStage {
protected:
    RoleFrameLife() {
        // Role 1 again, now leaving a soul at half the deaths.
        RoleTable({{1, {{5, 100}, {7, 200}, {9, 500}, {19, 50}, {32, 50}}}});
        // Set again after the table was loaded anew, so that the role works from the new row. HP
        // 40 of 100 and a maximum MP of 60 leave room for a refill to show.
        m_rRole.SetRoleID(1);
        m_rRole.m_dwHP = 40;
        m_rRole.m_dwMaxHP = 100;
        m_rRole.m_dwMaxMP = 60;
    }
    ~RoleFrameLife() override { g_byLoadPerc = 0; }

    // Frames until the life state leaves `state`; -1 after `most`.
    int FramesWhile(uint8_t state, int most = 200) {
        // The frame that leaves the state is counted too, so an act of three frames gives 3. At
        // least one frame runs even if the role is already in another state, and the limit keeps a
        // stuck state from looping forever.
        for (int n = 1; n <= most; ++n) {
            m_rRole.OnFrame();
            if (m_rRole.m_byLifeState != state) return n;
        }
        return -1;
    }

    // A pooled role of id 1 at (x, y), cleaned up after the test.
    XRole* Other(float x, float y) {
        XRole* role = Take();
        role->SetRoleID(1);
        role->m_pMap = &m_oMap;
        role->m_byMapKind = XMap::TYPE_IZ;
        // Type C 3 hides the role; the tests look for 1 once it has been brought in.
        role->m_byTypeC = 3;
        role->m_fX = x;
        role->m_fY = y;
        // The saved place is one off the current one, so a test can tell which of the two was
        // used.
        role->m_afSavedPos[0] = x + 1;
        role->m_afSavedPos[1] = y + 1;
        return role;
    }
};

TEST_F(RoleFrameLife, AJumpEndsIdleOnLandingUnderGravityEvenWithItsActStillPlayingAndKeepsNoDirection) {
    m_oAnis.Add(900, 200);
    // With 200 frames the act cannot end before the landing, so it must be the landing that ends
    // the jump.
    m_rRole.m_astAct[3].m_wAniID = 900;  // a jump act far longer than the jump
    Place(0, 0);
    const XRoleCmd run{XRoleCmd::MOVE, 1, 1000, 0};
    m_rRole.SendCmd(run);
    m_rRole.Jump();
    int frames = 0;
    float top = 0;
    while (m_rRole.m_byLifeState == 3 && frames < 100) {
        m_rRole.OnFrame();
        ++frames;
        top = std::max(top, m_rRole.m_fH);
        if (m_rRole.m_byLifeState == 3) {
            EXPECT_EQ(m_rRole.m_byAct, 3);
        }
    }
    // 500 px/s up under -1600 px/s^2 in steps of 0.03 s: about 0.63 s aloft.
    EXPECT_GT(top, 70);
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 23);
    EXPECT_EQ(Look(), "0 0 0 0 0") << "idle, the run not resumed";
    EXPECT_EQ(m_rRole.m_fH, 0);
    EXPECT_EQ(m_rRole.m_astAct[3].m_byEndState, 0) << "the jump act was still playing";
    m_rRole.SendCmd(run);
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_byLifeState, 0) << "the same move is dropped";
    // The landing kept the run as the last command, so sending it again changed nothing. A
    // different second value makes this a new move.
    m_rRole.SendCmd(XRoleCmd{XRoleCmd::MOVE, 1, 1000, 10});
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_byLifeState, 1);
}

TEST_F(RoleFrameLife, AnEndedSkillActGoesIdleAndResendsTheHeldMoveMarkedSoTheSameMovePasses) {
    Control();
    Listen(32);
    const XRoleCmd run{XRoleCmd::MOVE, 1, -1000, 0};
    m_rRole.SendCmd(run);
    m_rRole.UseSkill(0);
    // Set to a non-zero value so that the reset at the end of the act can be seen.
    m_rRole.m_bySkipSearch = 255;
    m_rRole.OnFrame();
    EXPECT_EQ(Look(), "4 5 -200 0 2");
    EXPECT_EQ(FramesWhile(5), 3) << "act 4's three frames";
    EXPECT_EQ(Look(), "2 1 -200 0 2") << "running again";
    EXPECT_EQ(m_rRole.m_bySkipSearch, 0);
    EXPECT_EQ(m_rRole.m_stLastCmd.type, XRoleCmd::MOVE);
    // The role stores its own resend with flag 2. The controls send the same move with flag 0, so
    // the two differ and the player's next press gets through.
    EXPECT_EQ(m_rRole.m_stLastCmd.flag, 2);
    EXPECT_EQ(m_rRole.m_stLastCmd.a, -1000);
    RunLua("events = {}");
    m_rRole.SendCmd(run);
    EXPECT_EQ(Events(), "32:0") << "the same move from the controls is not dropped";

    // A stored wait or skill is not sent again.
    for (const XRoleCmd& last : {XRoleCmd{XRoleCmd::WAIT, 0, 0, 0}, XRoleCmd{XRoleCmd::SKILL, 0, 0, 0}}) {
        // In both cases the act ends in plain idle and the stored command stays as it was.
        m_rRole.m_stLastCmd = last;
        Place(4, 5);
        EndAct();
        m_rRole.OnFrame();
        EXPECT_EQ(Look(), "0 0 0 0 0") << int(last.type);
        EXPECT_EQ(m_rRole.m_stLastCmd.type, last.type);
    }
}

TEST_F(RoleFrameLife, DodgesEndWithTheirActAndStoppedMovesGoIdle) {
    struct Case {
        const char* what;
        uint8_t act, state;
        float vx;
        bool ended;
        const char* look;
    } const cases[] = {
        {"dodge playing", 19, 4, 0, false, "19 4 0 0 1"},
        {"dodge ended", 19, 4, 0, true, "0 0 0 0 0"},
        {"walking", 1, 1, 100, false, "1 1 100 0 1"},
        {"walked to its point", 1, 2, 0, false, "0 0 0 0 0"},
        {"stopped", 2, 1, 0, false, "0 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The walking row moves the role, so each row starts from x 0 again.
        m_rRole.m_fX = 0;
        Place(c.act, c.state);
        m_rRole.m_byMoveMode = 1;
        m_rRole.m_fVX = c.vx;
        // Frame 2 is the last of three, so the next frame update ends the act. A dodge has no
        // speed and still goes on until then, whereas a walk or run with no speed goes idle at
        // once.
        if (c.ended) m_rRole.m_astAct[c.act].m_wFrame = 2;
        m_rRole.OnFrame();
        EXPECT_EQ(Look(), c.look);
    }
}

TEST_F(RoleFrameLife, AMonsterKilledOnTheGroundPlaysActs16And17ThenFades32FramesAndIsRemoved) {
    plat::ScriptedRandom draws{50};  // no soul: 50 is not below 50
    plat::ScopedRandom scope(draws);
    m_rRole.m_byTypeB = 9;
    m_rRole.Dead();
    // On the ground one frame is enough to pass from act 16 to act 17.
    m_rRole.OnFrame();
    EXPECT_EQ(Look(), "17 6 0 0 0");
    EXPECT_EQ(FramesWhile(6), 3) << "act 17's three frames";
    EXPECT_EQ(Look(), "17 7 0 0 1");
    EXPECT_EQ(m_rRole.m_byAlpha, 255);
    EXPECT_EQ(m_rRole.m_astAct[17].m_wFrame, 2);
    EXPECT_EQ(m_rRole.m_astAct[17].m_byEndState, XAnimation::kStopped);
    // The fade takes 8 a frame: after 31 frames alpha is 255 - 248 = 7. The 32nd would go below
    // zero, so alpha is held at 0 and move mode 3 marks the role as removable.
    for (int frame = 1; frame <= 31; ++frame) {
        m_rRole.OnFrame();
        ASSERT_EQ(m_rRole.m_byMoveMode, 1) << frame;
        ASSERT_EQ(m_rRole.m_byAlpha, 255 - 8 * frame);
    }
    EXPECT_FALSE(m_rRole.NeedRemove());
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_byAlpha, 0);
    EXPECT_EQ(Look(), "17 7 0 0 3");
    EXPECT_TRUE(m_rRole.NeedRemove());
    EXPECT_EQ(m_rRole.m_astAct[17].m_wFrame, 2) << "held on its last frame";
    EXPECT_EQ(draws.drawCount(), 1u);
}

TEST_F(RoleFrameLife, ADeadRoleLeavesASoulWhenTheDrawIsBelowItsChance) {
    // The draw is taken modulo 100 and compared strictly with the chance of 50: 49 and 149 leave a
    // soul, 50 and 99 do not.
    for (long draw : {49, 149, 50, 99}) {
        SCOPED_TRACE(draw);
        plat::ScriptedRandom draws{draw};
        plat::ScopedRandom scope(draws);
        m_rRole.m_dwHP = 0;
        // The same role dies four times, so the stop mark of act 14 from an earlier soul must be
        // cleared.
        m_rRole.m_astAct[14].m_byEndState = 0;
        Place(17, 6);
        EndAct();
        m_rRole.OnFrame();
        const bool soul = draw % 100 < 50;
        EXPECT_EQ(m_rRole.m_byMoveMode, soul ? 2 : 1);
        EXPECT_EQ(m_rRole.m_astAct[14].m_byEndState, soul ? XAnimation::kStopped : 0);
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_byAlpha, 247) << "fading with or without the soul";
    }
}

TEST_F(RoleFrameLife, TheRoleShownAtDeathAppearsOnTheGroundWhereItDied) {
    for (uint16_t edition : {0, 100}) {
        SCOPED_TRACE(edition);
        g_wChannelNum = edition;
        plat::ScriptedRandom draws{99};
        plat::ScopedRandom scope(draws);
        XRole* shown = Other(5, 6);
        Place(0, 0);
        shown->ChangeAct(0, true, 9);
        m_rRole.m_pDeathShowRole = shown;
        m_rRole.m_fX = 300;
        m_rRole.m_fY = 40;
        m_rRole.m_fH = 0;
        m_rRole.m_dwHP = 0;
        Place(17, 6);
        EndAct();
        m_rRole.OnFrame();
        EXPECT_EQ(shown->m_fX, 300);
        EXPECT_EQ(shown->m_fY, 40);
        EXPECT_EQ(shown->m_byTypeC, 1);
        // The role appears at the dead one's point in both editions, but in edition 100 it also
        // starts act 10.
        EXPECT_EQ(shown->m_byAct, edition == 100 ? 10 : 0);
    }
}

TEST_F(RoleFrameLife, ADeadRoleWithoutDeathActIsReplacedWhereItsPlacementFlagSays) {
    struct Case {
        uint8_t place;
        uint8_t born;
        float x, y;  // where the replacement stands
        const char* look;  // the replacement's
    } const cases[] = {
        {0, 255, 300, 40, "0 0 0 0 0"},
        {1, 255, 6, 7, "0 0 0 0 0"},
        {0, 11, 300, 40, "255 0 0 0 0"},
    };
    // With flag 0 the replacement takes the dead role's point (300, 40). With flag 1 it goes to
    // its own saved place, (6, 7) for a role made at (5, 6).
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.place));
        XRole* next = Other(5, 6);
        next->m_byBornAct = c.born;
        m_rRole.m_pReplaceRole = next;
        m_rRole.m_byReplacePlace = c.place;
        m_rRole.m_fX = 300;
        m_rRole.m_fY = 40;
        m_rRole.m_dwHP = 10;
        m_rRole.Dead();
        m_rRole.OnFrame();
        // With a replacement ready, act 17 and the 32 frames of fading are skipped.
        EXPECT_EQ(Look(), "16 7 0 0 3") << "removable at once";
        EXPECT_EQ(next->m_fX, c.x);
        EXPECT_EQ(next->m_fY, c.y);
        EXPECT_EQ(next->m_byTypeC, 1);
        char look[64];
        // Writes the replacement's state as the same five values, in the order Look() uses for the
        // tested role.
        std::snprintf(look, sizeof look, "%d %d %g %g %d", next->m_byAct, next->m_byLifeState, double(next->m_fVX),
                      double(next->m_fVH), next->m_byMoveMode);
        EXPECT_EQ(std::string(look), c.look);
        EXPECT_EQ(next->m_byPendingSkill, c.born == 255 ? 255 : 2) << "born act 11 is skill 2";
    }
}

TEST_F(RoleFrameLife, ADeathActPlaysOutThenTheRoleIsRemovableAfterItsReplacementTookItsSavedPlace) {
    struct Case {
        uint8_t act;
        uint8_t state;  // while it plays
    } const cases[] = {{11, 5}, {19, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.act));
        XRole* next = Other(5, 6);
        m_rRole.m_pReplaceRole = next;
        m_rRole.m_byReplacePlace = 1;
        m_rRole.m_afSavedPos[0] = 70;
        m_rRole.m_byDeadAct = c.act;
        m_rRole.m_dwHP = 10;
        m_rRole.Dead();
        // A request made while dying tells the two acts apart: act 11 runs as a skill and clears
        // it to 255, act 19 runs in life state 6 and leaves 3 pending.
        m_rRole.UseSkill(3);
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_byAct, c.act);
        EXPECT_EQ(m_rRole.m_byLifeState, c.state);
        EXPECT_EQ(m_rRole.m_byPendingSkill, c.state == 5 ? 255 : 3);
        m_rRole.m_byPendingSkill = 255;
        EXPECT_EQ(FramesWhile(c.state), 3);
        EXPECT_EQ(m_rRole.m_byLifeState, 7);
        EXPECT_EQ(m_rRole.m_byMoveMode, 3);
        // The skill death act's end puts the replacement at this role's saved
        // place; the other death act leaves it be.
        EXPECT_EQ(next->m_fX, c.state == 5 ? 70 : 5);
        EXPECT_EQ(next->m_byTypeC, c.state == 5 ? 1 : 3);
    }
}

TEST_F(RoleFrameLife, ARoleBackInItsPoolIsNeitherReplacementNorShownAtDeath) {
    struct Case {
        const char* what;
        bool pooledHolder;
    } const cases[] = {{"held by a pooled role", true}, {"held by another role", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XRole* holder = c.pooledHolder ? Other(0, 0) : &m_rRole;
        holder->m_byTypeC = 1;
        holder->m_dwMaxHP = 100;
        XRole* next = Other(5, 6);
        XRole* shown = Other(5, 6);
        holder->m_pReplaceRole = next;
        holder->m_byReplacePlace = 0;
        holder->m_pDeathShowRole = shown;
        // Both roles go back to their pool while the holder still points at them. The holder must
        // notice this by itself, since nobody clears its pointers.
        next->Cleanup();
        shown->Cleanup();
        next->m_byTypeC = shown->m_byTypeC = 3;  // as they went back
        holder->m_dwHP = 10;
        holder->Dead();
        holder->OnFrame();
        EXPECT_EQ(holder->m_byAct, 17) << "no replacement: it lies down";
        EXPECT_EQ(holder->m_byLifeState, 6);
        // The end is set by hand instead of playing the frames. The soul draw is not scripted
        // here, as it affects the move mode and just the life state is checked.
        holder->m_astAct[17].m_byEndState = XAnimation::kEnded;
        holder->OnFrame();
        EXPECT_EQ(holder->m_byLifeState, 7);
        EXPECT_EQ(next->m_byTypeC, 3);
        EXPECT_EQ(shown->m_byTypeC, 3);
    }
}

TEST_F(RoleFrameLife, ARoleWithAReviveCountFadesOutAndComesBackFullWithItsBornSkill) {
    plat::ScriptedRandom draws{99};
    plat::ScopedRandom scope(draws);
    m_rRole.m_byReviveCount = 1;
    m_rRole.m_byBornAct = 10;
    m_rRole.m_dwMP = 5;
    m_rRole.m_pAITarget = &m_aoRoles[1];
    m_rRole.Dead();
    m_rRole.OnFrame();
    EXPECT_EQ(FramesWhile(6), 3);
    // The fade is as long as without a revive count. When alpha reaches 0 a count is spent instead
    // of marking the role removable, HP and MP are filled and the AI target is dropped.
    EXPECT_EQ(FramesWhile(7), 32) << "the 32nd frame of fading brings it back";
    EXPECT_EQ(Look(), "0 0 0 0 0");
    EXPECT_EQ(m_rRole.m_byReviveCount, 0);
    EXPECT_EQ(m_rRole.m_byAlpha, 255);
    EXPECT_EQ(m_rRole.m_dwHP, 100u);
    EXPECT_EQ(m_rRole.m_dwMP, 60u);
    EXPECT_EQ(m_rRole.m_pAITarget, nullptr);
    // The born skill needs one more frame: the revival itself leaves the role idle.
    m_rRole.OnFrame();
    EXPECT_EQ(Look(), "10 5 0 0 0") << "its born skill";
}

TEST_F(RoleFrameLife, ARevivedControlledRoleFadesInGetsUpFullAndBlinksTwiceAsLongOnce) {
    Control();
    m_rRole.m_byTypeB = 3;
    Listen(23);
    Listen(24);
    Listen(35);
    m_rRole.m_dwHP = 0;
    m_rRole.m_dwMP = 60;  // nothing to regenerate
    // Alpha 0 with act 17 in life state 7 is how a role looks after it has faded out.
    m_rRole.m_byAlpha = 0;
    Place(17, 7);
    m_rRole.Revive();
    // The fade-in mirrors the fade-out: 31 frames give 248, and the 32nd is held at 255 instead of
    // 256 and sets move mode 5. The frame after that starts the get-up act 18 and fills HP.
    for (int frame = 1; frame <= 31; ++frame) {
        m_rRole.OnFrame();
        ASSERT_EQ(m_rRole.m_byAlpha, 8 * frame);
    }
    EXPECT_EQ(Events(), "");
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_byAlpha, 255);
    EXPECT_EQ(m_rRole.m_byMoveMode, 5);
    EXPECT_EQ(m_rRole.m_byFlags & XRole::FLAG_REVIVE, 0) << "OnRevive's sparkle is shown at once";
    EXPECT_THAT(Events(), testing::MatchesRegex("35:userdata: 0x[0-9a-f]+")) << "with the role";
    RunLua("events = {}");
    m_rRole.OnFrame();
    EXPECT_EQ(Look(), "18 6 0 0 0");
    EXPECT_EQ(m_rRole.m_dwHP, 100u);
    EXPECT_EQ(m_rRole.m_dwMP, 60u);
    EXPECT_THAT(Events(), testing::MatchesRegex("23:userdata: 0x[0-9a-f]+ 24:0"));
    EXPECT_EQ(FramesWhile(6), 3);
    EXPECT_EQ(Look(), "0 0 0 0 0");
    // The configured blink of 6 is doubled by the revive mark, which is used up here.
    EXPECT_EQ(m_rRole.m_byBlink, 12);
    EXPECT_EQ(XRole::m_byIsRevive, 0);
}

TEST_F(RoleFrameLife, PlayersBlinkAfterGettingUpTwiceAsLongOnceAfterARevival) {
    struct Case {
        uint8_t kind;
        uint8_t revived;
        uint8_t blink;
    } const cases[] = {{3, 0, 6}, {1, 0, 6}, {3, 255, 12}, {9, 0, 0}, {9, 255, 0}};
    // Kinds 3 and 1 count as players and blink for 6, or 12 with the mark set. Kind 9 neither
    // blinks nor uses the mark up, so it stays 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.revived));
        m_rRole.m_byTypeB = c.kind;
        m_rRole.m_byBlink = 0;
        XRole::m_byIsRevive = c.revived;
        Place(18, 6);
        EndAct();
        m_rRole.OnFrame();
        EXPECT_EQ(Look(), "0 0 0 0 0");
        EXPECT_EQ(m_rRole.m_byBlink, c.blink);
        EXPECT_EQ(XRole::m_byIsRevive, XRole::IsPlayerKind(c.kind) ? 0 : c.revived);
    }
}

TEST_F(RoleFrameLife, AnEndedHurtActGoesIdleUnlessItsHurtBreakHoldsIt) {
    for (uint8_t hurtBreak : {0, 1}) {
        SCOPED_TRACE(int(hurtBreak));
        ActFrame(15, 0).m_byHurtBreak = hurtBreak;
        Place(15, 6);
        m_rRole.m_astAct[15].m_wFrame = 2;
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_byAct, hurtBreak ? 15 : 0);
    }
    // The flag was written into the shared animation's frame, not into the role, so it is put back
    // by hand.
    ActFrame(15, 0).m_byHurtBreak = 0;
}

TEST_F(RoleFrameLife, TheWindowDemoIdlesThirtyFramesThenChainsThreeAttacksAndStartsOver) {
    m_rRole.m_pMap = nullptr;
    m_rRole.m_byMapKind = XMap::TYPE_TOWN;
    g_byLoadPerc = 255;
    Place(20, 0);
    std::string acts;
    uint8_t last = 255;
    for (int frame = 1; frame <= 60; ++frame) {
        m_rRole.OnUIRoleFrame(true);
        // Notes a frame number only when the act changes. Since last starts at 255, the first
        // frame is noted as well.
        if (m_rRole.m_byAct != last) acts += std::to_string(frame) + ":" + std::to_string(m_rRole.m_byAct) + " ";
        last = m_rRole.m_byAct;
    }
    // The town idle 20 turns into 0 on the first frame. Attacks 4, 5 and 6 then last three frames
    // each, and act 20 shows for one frame before the idle begins again.
    EXPECT_EQ(acts, "1:0 30:4 33:5 36:6 39:20 40:0 ");

    // Without the demo the town idle stays; before the load is done nothing runs.
    Place(20, 0);
    for (int frame = 0; frame < 40; ++frame) m_rRole.OnUIRoleFrame(false);
    EXPECT_EQ(m_rRole.m_byAct, 20);
    g_byLoadPerc = 99;
    Place(0, 0);
    m_rRole.OnUIRoleFrame(true);
    // At a load percentage of 99 the call leaves even the animation's frame where it was.
    EXPECT_EQ(m_rRole.m_astAct[0].m_wFrame, 0);
}

}  // namespace

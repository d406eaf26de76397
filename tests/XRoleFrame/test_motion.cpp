// Motion in the frame: knock-back slides and knock-ups from the stored
// Skill.xls row, slow motion, fly heights, facing (never left on the endless
// zone), and a role without an act.
#include "FrameStage.h"

#include <array>

namespace {

// The tests put a role in an act and a life state, give it a knock or a speed, run OnFrame and
// read its fields back. The loops reuse one role, so they reset what the previous case left.
class RoleFrameMotion : public xtest::FrameStage {
protected:
    // A Skill.xls row: ground distance and knock-up, airborne distance and
    // knock-up, direction mode and duration.
    void Knock(int dist, int up, int airDist, int airUp, uint8_t mode, uint8_t frames) {
        // The four words go low byte first into bytes 2 to 9, negative ones in two's complement:
        // an airborne distance of -60 becomes C4 FF in bytes 6 and 7.
        m_aRow.fill(0);
        const int words[] = {dist, up, airDist, airUp};
        for (int i = 0; i < 4; ++i) {
            m_aRow[2 + 2 * i] = uint8_t(words[i] & 0xFF);
            m_aRow[3 + 2 * i] = uint8_t((words[i] >> 8) & 0xFF);
        }
        m_aRow[10] = mode;
        m_aRow[11] = frames;
        // Replaces the whole knock, so side, facing, air flag and frame counter return to 0; a
        // test that wants other values sets them after this call.
        m_rRole.m_stKnock = XRole::tagKnock{m_aRow.data(), 0, 0, 0, 0};
    }

    // The knock points into this array, so the array has to live as long as the knock runs.
    // Another Knock call rewrites it in place.
    std::array<uint8_t, XEffect::kSkillRowSize> m_aRow{};
};

// The distance is split over the act's 3 frames in whole pixels: 30 / 3 = 10, and 31 / 3 also
// gives 10. Mode 0 takes the direction from m_byFacing, mode 1 from m_bySide, and 1 means left in
// both. The slide cases give the two fields opposite values, so reading the wrong one would flip
// the sign of x.
TEST_F(RoleFrameMotion, AHurtActSlidesTheGroundDistanceOverItsFramesInTheKnockDirection) {
    struct Case {
        const char* what;
        uint8_t act;
        uint8_t mode, side, facing;
        int dist;
        float x;  // after one frame
    } const cases[] = {
        {"along the effect, right", 14, 0, 1, 0, 30, 10},
        {"along the effect, left", 15, 0, 0, 1, 30, -10},
        {"away from the side, left", 14, 1, 1, 0, 30, -10},
        {"away from the side, right", 15, 1, 0, 1, 31, 10},
        {"not a hurt act", 16, 0, 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_rRole.m_fX = 0;
        Place(c.act, 6);
        Knock(c.dist, 0, 0, 0, c.mode, 0);
        m_rRole.m_stKnock.m_bySide = c.side;
        m_rRole.m_stKnock.m_byFacing = c.facing;
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_fX, c.x);
        EXPECT_EQ(m_rRole.m_stKnock.m_wFrame, c.act == 16 ? 0 : 1);
    }
}

TEST_F(RoleFrameMotion, AFinishedSlideAndAHurtActWithoutFramesEndTheKnock) {
    Place(14, 6);
    Knock(30, 0, 0, 0, 0, 0);
    // Three of three frames are done, so this frame finds the slide over and drops the row; a null
    // m_pRow means no knock.
    m_rRole.m_stKnock.m_wFrame = 3;
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_stKnock.m_pRow, nullptr);
    EXPECT_EQ(m_rRole.m_fX, 0);

    // No frame count to spread the distance over: nothing moves, nothing divides.
    m_oAnis.Add(950, 0);
    m_rRole.m_astAct[14].m_wAniID = 950;
    Place(14, 6);
    m_rRole.m_astAct[14].m_byHurtBreak = 1;  // it stays in its act
    Knock(30, 0, 0, 0, 0, 0);
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_byAct, 14);
    EXPECT_EQ(m_rRole.m_stKnock.m_pRow, nullptr);
    EXPECT_EQ(m_rRole.m_fX, 0);
}

// Duration 20 spreads the distance evenly: 40 / 20 = 2 a frame from the ground, -60 / 20 = -3 from
// the air. Landing ends the knock before the 20 frames are up, so the full distance is not
// covered.
TEST_F(RoleFrameMotion, AKnockUpRisesAndComesDownOnTheGroundWhereTheKnockEnds) {
    struct Case {
        const char* what;
        uint8_t air;
        float dx;  // a frame
    } const cases[] = {{"from the ground", 0, 2}, {"from the air", 1, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_rRole.m_fX = 0;
        m_rRole.m_fH = 1;  // lifted by the hit
        Place(16, 6);
        Knock(40, 100, -60, 150, 0, 20);
        m_rRole.m_stKnock.m_byAir = c.air;
        std::vector<float> heights;
        for (int frame = 0; frame < 40 && m_rRole.m_stKnock.m_pRow; ++frame) {
            m_rRole.OnFrame();
            heights.push_back(m_rRole.m_fH);
            // The list already holds this frame, so its size is the number of steps made, the
            // landing frame's included.
            EXPECT_EQ(m_rRole.m_fX, c.dx * float(heights.size()));
        }
        ASSERT_GE(heights.size(), 5u);
        EXPECT_GT(heights[1], heights[0]) << "it rises";
        EXPECT_GT(*std::max_element(heights.begin(), heights.end()), c.air ? 60.0f : 40.0f);
        EXPECT_EQ(heights.back(), 0) << "and lies on the ground when the knock ends";
        EXPECT_LT(heights.size(), 20u);
        m_rRole.OnFrame();
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_byAct, 17) << "landed, it lies";
    }
}

// A duration of 0 or 1 leaves no arc to follow: the 40 pixels are dropped, not made in one jump.
TEST_F(RoleFrameMotion, AKnockUpShorterThanTwoFramesEndsTheKnock) {
    for (uint8_t frames : {0, 1}) {
        SCOPED_TRACE(int(frames));
        m_rRole.m_fX = 0;
        m_rRole.m_fH = 1;
        Place(16, 6);
        Knock(40, 100, 0, 0, 0, frames);
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_stKnock.m_pRow, nullptr);
        EXPECT_EQ(m_rRole.m_fX, 0);
        EXPECT_EQ(m_rRole.m_fH, 0) << "gravity had it";
    }
}

TEST_F(RoleFrameMotion, InSlowMotionAKnockedUpRoleFallsAsSoonAsAFrameSkipsItsStep) {
    struct Case {
        uint8_t slow;
        bool knocked;  // still knocked up after the frame
    } const cases[] = {{0, true}, {5, true}, {10, true}, {3, false}, {4, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.slow));
        // m_bySlow is static and keeps the previous case's value, but the first two frames must
        // run at normal speed to lift the role.
        XMapObj::m_bySlow = 0;
        m_rRole.m_fH = 1;
        m_rRole.m_fVH = m_rRole.m_fAH = 0;
        Place(16, 6);
        Knock(0, 100, 0, 0, 0, 20);
        m_rRole.OnFrame();
        m_rRole.OnFrame();
        const float high = m_rRole.m_fH;
        XMapObj::m_bySlow = c.slow;
        m_rRole.OnFrame();
        // Slow values 5 and 10 take the step in this frame as 0 does; 1, 3 and 4 skip it, which
        // drops the knock and leaves the role to gravity.
        EXPECT_EQ(m_rRole.m_stKnock.m_pRow != nullptr, c.knocked);
        if (c.knocked) continue;
        EXPECT_EQ(m_rRole.m_fAH, XMoveObj::m_ofGravity);
        EXPECT_LT(m_rRole.m_fH, high) << "it falls";
    }
}

TEST_F(RoleFrameMotion, AStepInAnIdleActClearsTheKnockAndEveryMotion) {
    Place(0, 0);
    Knock(30, 0, 0, 0, 0, 0);
    m_rRole.m_fVX = m_rRole.m_fVY = m_rRole.m_fAX = 50;
    m_rRole.m_byMoving = 1;
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_stKnock.m_pRow, nullptr);
    // x stays 0 despite a speed of 50, so the clearing comes before the move within the frame.
    EXPECT_EQ(m_rRole.m_fX, 0);
    EXPECT_EQ(m_rRole.m_byMoving, 0);
    EXPECT_EQ(m_rRole.m_fAX, 0);
}

TEST_F(RoleFrameMotion, GravityPullsAnAirborneRoleAndSkillActsDoNotMoveButTheAirAttack) {
    struct Case {
        uint8_t act, state;
        float h;
        float x;  // after one frame at 100 px/s
    } const cases[] = {{1, 1, 0, 3}, {4, 5, 0, 0}, {10, 5, 0, 0}, {9, 5, 50, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.act));
        m_rRole.m_fX = 0;
        m_rRole.m_fH = c.h;
        m_rRole.m_fVH = m_rRole.m_fAH = 0;
        Place(c.act, c.state);
        m_rRole.m_fVX = 100;
        m_rRole.OnFrame();
        EXPECT_FLOAT_EQ(m_rRole.m_fX, c.x);
        EXPECT_EQ(m_rRole.m_fAH, c.h > 0 ? XMoveObj::m_ofGravity : 0);
    }
}

// The first frame adds 9 from 300 px/s and 10 from the act's own speed, giving 19. The second
// would reach 29 and is held at 25.
TEST_F(RoleFrameMotion, AFlyingActRisesByItsSpeedUpToItsHeight) {
    m_oAnis[105].m_wFlyH = 25;
    m_oAnis[105].m_wFlySpd = 10;
    Place(5, 5);
    m_rRole.m_fVH = 300;
    std::string heights;
    for (int i = 0; i < 4; ++i) {
        m_rRole.OnFrame();
        heights += std::to_string(int(m_rRole.m_fH)) + " ";
    }
    EXPECT_EQ(heights, "19 25 25 25 ") << "after its velocity's first step";
    EXPECT_EQ(m_rRole.m_fVH, 0);
    m_oAnis[105].m_wFlyH = m_oAnis[105].m_wFlySpd = 0;
}

TEST_F(RoleFrameMotion, TheRoleFacesItsMoveButNeverLeftOnTheEndlessZone) {
    struct Case {
        const char* what;
        int zone;
        int16_t dx;
        uint8_t flip;
    } const cases[] = {
        {"left", 5, -1000, 1}, {"right", 5, 1000, 0}, {"zone 11, left", 11, -1000, 0}, {"zone 11, right", 11, 1000, 0},
    };
    Control();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_oMap.m_nZone = c.zone;
        m_rRole.m_byFlip = 0;
        m_rRole.SendCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
        m_rRole.SendCmd(XRoleCmd{XRoleCmd::MOVE, 0, c.dx, 0});
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_byFlip, c.flip);
        EXPECT_EQ(m_rRole.m_byAct, c.zone == 11 ? 32 : 1);
    }
}

TEST_F(RoleFrameMotion, ASkillActKeepsItsFacingUnlessItStartedThisFrame) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        m_rRole.m_byFlip = 0;
        Place(started ? 1 : 4, started ? 1 : 5);
        // UseSkill leaves a request, and OnFrame turns it into act 4. That change lets the facing
        // follow the speed of -50, while a role already in act 4 keeps flip 0.
        if (started) m_rRole.UseSkill(0);
        m_rRole.m_fVX = -50;
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_byAct, 4);
        EXPECT_EQ(m_rRole.m_byFlip, started ? 1 : 0);
    }
}

TEST_F(RoleFrameMotion, ARoleWithoutAnActTouchesNoActAnimationInAnyLifeState) {
    XRole& role = m_aoRoles[1];
    role.SetRoleID(1);
    role.m_pMap = &m_oMap;
    role.m_byMapKind = XMap::TYPE_IZ;
    // The act each life state ends up in: a wait's idle act, the death act.
    const uint8_t acts[] = {255, 0, 0, 0, 0, 255, 30, 30, 255};
    for (uint8_t state = 0; state <= 8; ++state) {
        SCOPED_TRACE(int(state));
        role.m_byAct = XRole::kNoAct;
        role.m_byLifeState = state;
        role.m_byMoveMode = 1;
        role.m_dwHP = 0;
        role.m_dwMaxHP = 100;
        role.m_byDeadAct = 30;
        role.m_fH = 1;
        role.OnFrame();
        // The second frame runs on what the first left: an act just given, or still none in states
        // 0, 5 and 8.
        role.OnFrame();
        EXPECT_EQ(role.m_byAct, acts[state]);
    }
    // The map belongs to the stage, so the role must not keep pointing at it after the test.
    role.m_pMap = nullptr;
}

}  // namespace

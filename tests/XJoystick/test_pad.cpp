// The gesture pad through the touch entry functions: taps, swipes measured from
// the pad's centre, the skill rules of each direction and the pending key that
// the dungeon's next tick replays once.
#include "StickStage.h"

namespace xtest {
namespace {

using PadTest = StickStage;

// A swipe from the pad's centre to (dx, dy) off it, in one move.
struct Swipe {
    // Offsets in design units from the centre, which is also where the finger goes down, so their
    // length is the distance that the threshold of 64 is compared with.
    float dx, dy;
};

class PadSwipes : public StickStage {
protected:
    void SwipeBy(const Swipe& s) {
        Down(1, kPadX, kPadY);
        Move(1, kPadX + s.dx, kPadY + s.dy);
    }
};

TEST_F(PadTest, OnlyTheCircleTakesATouch) {
    // Inside the right half, just outside the circle of 124; then just inside.
    Down(1, kPadX, kPadY + 124.5f);
    EXPECT_EQ(m_rPad.m_byTouching, 0);
    Up(1, kPadX, kPadY + 124.5f);
    Down(2, kPadX + 123.5f, kPadY);
    EXPECT_EQ(m_rPad.m_byTouching, 1);
    EXPECT_EQ(Cmds(), "") << "nothing is sent at the start";
    Up(2, kPadX + 123.5f, kPadY);
    EXPECT_EQ(TakeEvents(), "33:0");
    EXPECT_EQ(Cmds(), "5:0:0:0");
}

TEST_F(PadTest, ALiftBelowTheThresholdIsATapWhateverTheRole) {
    m_oRole.m_dwMP = 0;
    m_oRole.m_byAct = 5;
    m_oRole.m_astSkill[0].m_byCooling = 255;
    Down(1, kPadX - 20, kPadY);
    Move(1, kPadX + 20, kPadY);
    Move(1, kPadX + 43, kPadY);
    EXPECT_EQ(TakeEvents(), "") << "below the threshold a move does nothing";
    Up(1, kPadX + 43, kPadY);  // 63 from where it began
    EXPECT_EQ(TakeEvents(), "33:0");
    EXPECT_EQ(Cmds(), "5:0:0:0");
    EXPECT_EQ(m_rPad.m_byTouching, 0);
}

TEST_F(PadTest, ReachingTheThresholdFiresInTheMove) {
    Down(1, kPadX, kPadY);
    // Exactly 64 already counts. The move itself ends the touch, so the lift that follows cannot
    // add a tap, which would be event 33.
    Move(1, kPadX + 64, kPadY);
    EXPECT_EQ(TakeEvents(), "22:0");
    EXPECT_EQ(Cmds(), "5:3:0:0");
    EXPECT_EQ(m_rPad.m_byTouching, 0);
    Move(1, kPadX + 100, kPadY + 10);
    Up(1, kPadX + 100, kPadY + 10);
    EXPECT_EQ(TakeEvents(), "") << "the rest of the touch is ignored";
    EXPECT_EQ(Cmds(), "");
}

TEST_F(PadTest, TheDirectionIsMeasuredFromTheCentre) {
    // The distance runs from where the touch began, 100 - 30 = 70, but the side comes from the
    // centre, +30, so this is a swipe right; measured from the start it would be left.
    Down(1, kPadX + 100, kPadY);
    Move(1, kPadX + 30, kPadY);  // 70 to the left, still right of the centre
    EXPECT_EQ(TakeEvents(), "22:0");
    EXPECT_EQ(Cmds(), "5:3:0:0");
}

TEST_F(PadSwipes, EachDirectionUsesItsSkill) {
    struct Case {
        Swipe swipe;
        const char* event;
        const char* cmd;
    };
    // Up, down, right and left use skill slots 0 to 3, and the command carries the slot plus one.
    // The last two lie near the diagonal: (70, 75) is at about 47 degrees, snaps to 50 and goes
    // up, while (-75, -70) is about 43 degrees below the left axis, snaps to 40 and goes left.
    const Case cases[] = {
        {{0, 80}, "19:0", "5:1:0:0"},  {{0, -80}, "20:0", "5:2:0:0"}, {{80, 0}, "22:0", "5:3:0:0"},
        {{-80, 0}, "21:0", "5:4:0:0"}, {{70, 75}, "19:0", "5:1:0:0"}, {{-75, -70}, "21:0", "5:4:0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swipe.dx << ", " << c.swipe.dy);
        SwipeBy(c.swipe);
        EXPECT_EQ(TakeEvents(), c.event);
        EXPECT_EQ(Cmds(), c.cmd);
        EXPECT_EQ(m_oRole.m_dwMP, 1000u) << "the MP is only checked; the role pays as the skill starts";
        Up(1, kPadX, kPadY);
    }
}

// Exact diagonals of the snapped direction: a touch's own point lands on one
// side of the 45-degree bound or the other, so the direction is given here.
TEST_F(PadTest, SnappedDiagonalsGoSideways) {
    struct Case {
        float dirX, dirY;
        const char* event;
    };
    // With both parts equal in size the sideways pair wins, and the sign of x alone picks right or
    // left.
    const Case cases[] = {
        {0.642788f, 0.642788f, "22:0"},  {0.766044f, -0.766044f, "22:0"},
        {-0.766044f, 0.766044f, "21:0"}, {-0.642788f, -0.642788f, "21:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dirX << ", " << c.dirY);
        m_rPad.m_fDirX = c.dirX;
        m_rPad.m_fDirY = c.dirY;
        m_rPad.m_fDistance = 64;
        // 255 means no script key, so the call works from the direction and distance just written,
        // as after a swipe.
        m_rPad.UpdateRole(true, 255);
        EXPECT_EQ(TakeEvents(), c.event);
    }
}

TEST_F(PadSwipes, ASkillThatIsMissingOrUnpaidDoesNothing) {
    struct Case {
        const char* name;
        void (*prepare)(RecordingRole&);
        const char* events;
    };
    // Unlike a cooling skill, none of these leaves a pending key. 29 is one short of the skill's
    // 30 MP, and only that case raises an event, 25.
    const Case cases[] = {
        {"no skill on the direction", [](RecordingRole&) { XRole::m_obySkillUse[2] = 255; }, ""},
        {"slot past the last", [](RecordingRole&) { XRole::m_obySkillUse[2] = 8; }, ""},
        {"not learned", [](RecordingRole& r) { r.m_astSkill[2].m_byLevel = 0; }, ""},
        {"MP short of 30", [](RecordingRole& r) { r.m_dwMP = 29; }, "25:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(m_oRole);
        SwipeBy({80, 0});
        EXPECT_EQ(TakeEvents(), c.events) << "the role's own MP notice only";
        EXPECT_EQ(Cmds(), "");
        EXPECT_EQ(XJoystick::m_byKeyCache, 255) << "nothing waits";
        Up(1, kPadX, kPadY);
        // The slot table is static, so an altered entry would outlive the role and reach later
        // cases; everything a prepare function may change is put back here.
        XRole::m_obySkillUse[2] = 2;
        m_oRole.m_astSkill[2].m_byLevel = 1;
        m_oRole.m_dwMP = 1000;
    }
}

TEST_F(PadSwipes, WhenASkillCanStartNow) {
    struct Case {
        uint8_t mapKind, act, cancel, cooling;
        bool starts;
    };
    // Act 5 blocks a skill in the two IZ kinds unless its m_byBreak is 255, as the fourth and
    // sixth cases show, but it does not block one in a town. Cooling blocks in a town as well.
    const Case cases[] = {
        {XMap::TYPE_IZ, 0, 0, 0, true},         {XMap::TYPE_IZ, 31, 0, 0, true},
        {XMap::TYPE_EVENTS_IZ, 0, 0, 0, true},   {XMap::TYPE_IZ, 5, 0, 0, false},
        {XMap::TYPE_EVENTS_IZ, 5, 0, 0, false},  {XMap::TYPE_IZ, 5, 255, 0, true},
        {XMap::TYPE_TOWN, 5, 0, 0, true},        {XMap::TYPE_TOWN, 0, 0, 255, false},
        {XMap::TYPE_IZ, 0, 0, 255, false},       {XMap::TYPE_IZ, XRole::kNoAct, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << int(c.mapKind) << " act " << int(c.act) << " cancel "
                                        << int(c.cancel) << " cooling " << int(c.cooling));
        m_oRole.m_byMapKind = c.mapKind;
        m_oRole.m_byAct = c.act;
        // An act of kActs or more is no index into the act table, so the guard keeps this write,
        // and the one that undoes it, inside the array.
        if (c.act < XRole::kActs) m_oRole.m_astAct[c.act].m_byBreak = c.cancel;
        m_oRole.m_astSkill[2].m_byCooling = c.cooling;
        SwipeBy({80, 0});
        EXPECT_EQ(TakeEvents(), c.starts ? "22:0" : "");
        EXPECT_EQ(Cmds(), c.starts ? "5:3:0:0" : "");
        EXPECT_EQ(XJoystick::m_byKeyCache, c.starts ? 255 : 3) << "a skill that cannot start waits";
        Up(1, kPadX, kPadY);
        if (c.act < XRole::kActs) m_oRole.m_astAct[c.act].m_byBreak = 0;
        XJoystick::m_byKeyCache = 255;
    }
}

TEST_F(PadSwipes, APendingKeyIsReplayedOnTheNextTickOnce) {
    struct Case {
        const char* name;
        bool coolingAtTick;
        const char* events;
        const char* cmds;
    };
    // A left swipe on the cooling slot 3 leaves key 2 pending. The next tick uses the key up
    // whether or not the skill starts, so a cooldown that ends later finds nothing to replay.
    const Case cases[] = {
        {"cooled down by then", false, "21:0", "5:4:0:0"},
        {"still cooling", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_oRole.m_astSkill[3].m_byCooling = 255;
        SwipeBy({-80, 0});
        EXPECT_EQ(XJoystick::m_byKeyCache, 2);
        EXPECT_EQ(Cmds(), "");
        m_oRole.m_astSkill[3].m_byCooling = c.coolingAtTick ? 255 : 0;
        m_oLayer.Tick();
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(Cmds(), c.cmds);
        EXPECT_EQ(XJoystick::m_byKeyCache, 255) << "tried once, then dropped";
        m_oRole.m_astSkill[3].m_byCooling = 0;
        m_oLayer.Tick();
        EXPECT_EQ(Cmds(), "") << "nothing is left to replay";
        Up(1, kPadX, kPadY);
    }
}

TEST_F(PadSwipes, APendingKeyWaitsWhileTheRoleCannotAct) {
    static const XAIT s_stAI{};
    m_oRole.m_astSkill[0].m_byCooling = 255;
    SwipeBy({0, 80});
    ASSERT_EQ(XJoystick::m_byKeyCache, 4);
    m_oRole.m_astSkill[0].m_byCooling = 0;
    // Each reason gets its own tick: first AI data with HP left, then no HP without AI data. In
    // both the key has to survive, whereas a try that fails on cooling would drop it.
    m_oRole.m_pAIData = &s_stAI;
    m_oLayer.Tick();
    m_oRole.m_pAIData = nullptr;
    m_oRole.m_dwHP = 0;
    m_oLayer.Tick();
    EXPECT_EQ(XJoystick::m_byKeyCache, 4) << "still pending";
    m_oRole.m_dwHP = 100;
    m_oLayer.Tick();
    EXPECT_EQ(TakeEvents(), "19:0");
    EXPECT_EQ(Cmds(), "5:1:0:0");
}

TEST_F(PadTest, AScriptKeyIsUsedUnlessATouchIsHeldBelowTheThreshold) {
    // Key 5 is the swipe down, key 1 the tap, and 6 does nothing, which is why three calls give
    // two results.
    m_rPad.UpdateRole(true, 5);
    m_rPad.UpdateRole(true, 1);
    m_rPad.UpdateRole(true, 6);
    EXPECT_EQ(TakeEvents(), "20:0 33:0");
    EXPECT_EQ(Cmds(), "5:2:0:0 5:0:0:0");
    Down(1, kPadX, kPadY);
    Move(1, kPadX + 10, kPadY);
    for (uint8_t key = 1; key <= 5; ++key) m_rPad.UpdateRole(true, key);
    EXPECT_EQ(TakeEvents(), "");
    EXPECT_EQ(Cmds(), "");
    EXPECT_EQ(m_rPad.m_byTouching, 1);
}

TEST_F(PadTest, AScriptKeyThatCannotStartWaitsAndKeepsNoOtherKey) {
    m_oRole.m_astSkill[1].m_byCooling = 255;
    // There is room for one pending key. The tap starts and leaves the 3 alone; key 5 meets the
    // cooling slot 1 and takes its place.
    XJoystick::m_byKeyCache = 3;
    m_rPad.UpdateRole(true, 1);
    EXPECT_EQ(XJoystick::m_byKeyCache, 3) << "a script's key leaves the pending one";
    m_rPad.UpdateRole(true, 5);
    EXPECT_EQ(XJoystick::m_byKeyCache, 5);
    EXPECT_EQ(TakeEvents(), "33:0");
}

}  // namespace
}  // namespace xtest

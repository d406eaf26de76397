// The pending skill's start (break window, attack chain, one air attack a
// jump, gesture slots, the ride skill), cool-downs on the director's clock
// and the MP and SP costs.
#include "CmdStage.h"

namespace {

// Sets up a role's act and life state, asks for a skill and reads back which act plays, whether
// the request is still pending (255 means none) and what the start cost. A request passes through
// the break window, then for the controlled role through the static gesture table that names a
// slot, then through that slot's level and cool-down. The MP and SP methods are also called
// directly. Time moves through AdvanceMs, and UpdateSkillCD must run afterwards before a cool-down
// is seen to end.
class RoleSkills : public xtest::CmdStage {
protected:
    // The controlled role with gesture direction `n` on slot `slot`.
    void Gesture(uint8_t n, uint8_t slot) {
        // The gesture table counts for the controlled role, so control is taken first. Directions
        // start at 1: n = 2 writes entry 1, and n must not be 0.
        Control();
        XRole::m_obySkillUse[n - 1] = slot;
    }
};

TEST_F(RoleSkills, TheNormalAttackChainsFromActToAct) {
    struct Case {
        uint8_t from;
        float height;
        uint8_t to;
    };
    // On the ground the chain runs 4, 5, 6, 7 and back to 4, and act 33 refuses. Act 3 gives the
    // air attack 9 at height 40 but the ground attack 4 at height 0.
    const Case cases[] = {
        {0, 0, 4},  {1, 0, 4},  {4, 0, 5},   {5, 0, 6},  {6, 0, 7},  {7, 0, 4},
        {8, 0, 4},  {20, 0, 4}, {33, 0, 33}, {3, 0, 4},  {3, 40, 9}, {9, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from));
        Place(c.from, c.from == 3 ? 3 : 0);
        EndAct();
        // Cleared so that no row depends on an air attack made by a row before it.
        m_rRole.m_byAirAttack = 0;
        m_rRole.m_fH = c.height;
        Ask(0);
        EXPECT_EQ(m_rRole.m_byAct, c.to);
        EXPECT_EQ(m_rRole.m_byPendingSkill, 255);
        EXPECT_EQ(m_rRole.m_byLifeState, c.to == c.from ? 0 : 5);
        EXPECT_EQ(m_rRole.m_astAct[c.to].m_wFrame, 0) << "forced: from its first frame";
    }
}

TEST_F(RoleSkills, OneAirAttackAJump) {
    m_rRole.Jump();
    m_rRole.m_fH = 80;
    Ask(0);
    EXPECT_EQ(m_rRole.m_byAct, 9);
    EndAct();
    // Frame 2 is a marker: had the second request restarted act 9, its frame would be 0 again.
    m_rRole.m_astAct[9].m_wFrame = 2;
    Ask(0);
    EXPECT_EQ(m_rRole.m_astAct[9].m_wFrame, 2) << "a second air attack is refused";
    EXPECT_EQ(m_rRole.m_byPendingSkill, 255);
    m_rRole.m_fH = 0;
    m_rRole.m_byLifeState = 0;  // landed
    m_rRole.Jump();
    m_rRole.m_fH = 80;
    Ask(0);
    EXPECT_EQ(m_rRole.m_astAct[9].m_wFrame, 0) << "the next jump has its own";
}

TEST_F(RoleSkills, ThePlayingSkillActHoldsTheRequestUntilItEndsOrItsBreakFrame) {
    Control();
    Listen(26);
    Place(4, 5);
    Ask(0);
    EXPECT_EQ(m_rRole.m_byAct, 4);
    EXPECT_EQ(m_rRole.m_byPendingSkill, 0) << "still pending";
    // Opens the break window while act 4 is still playing. The request held since Ask(0) then goes
    // through, and the chain moves from 4 to 5.
    m_rRole.m_astAct[4].m_byBreak = 255;
    m_rRole.StartPendingSkill();
    EXPECT_EQ(m_rRole.m_byAct, 5);
    EXPECT_EQ(Events(), "26:0") << "a chain step of the controlled role on an instance map";

    // Skills 5-7 do not test the break frame: they wait for the act's end.
    m_rRole.m_astAct[5].m_byBreak = 255;
    Ask(5);
    EXPECT_EQ(m_rRole.m_byPendingSkill, 5);
    // Once the act has ended, the request is taken up and dropped: pending returns to 255 while
    // the act stays 5.
    EndAct();
    m_rRole.StartPendingSkill();
    EXPECT_EQ(m_rRole.m_byPendingSkill, 255);
    EXPECT_EQ(m_rRole.m_byAct, 5) << "5-7 are refused";

    // Hits and hit-stops keep it pending.
    m_rRole.UseSkill(0);
    m_rRole.m_astAct[5].m_wHold = 3;
    m_rRole.StartPendingSkill();
    // The hold is lifted before life state 6 is set, so the second refusal can come from the life
    // state alone.
    m_rRole.m_astAct[5].m_wHold = 0;
    m_rRole.m_byLifeState = 6;
    m_rRole.StartPendingSkill();
    EXPECT_EQ(m_rRole.m_byPendingSkill, 0);
    EXPECT_EQ(m_rRole.m_byAct, 5);
}

TEST_F(RoleSkills, GestureSlotsNeedALevelNoCoolDownAndOnDungeonsAnIdleOrBreakableAct) {
    struct Case {
        const char* name;
        uint8_t act;
        uint8_t level;
        uint8_t cooling;
        uint8_t breaks;
        int map;
        uint8_t to;  // the act after skill request 2 (slot 3)
    };
    // Request 2 leads to slot 3 and so to act 13, which is 10 plus the slot. Walking on either
    // instance map type needs an open break window, in town it does not, and a jump refuses even
    // with one.
    const Case cases[] = {
        {"idle", 0, 1, 0, 0, XMap::TYPE_IZ, 13},         {"zone idle", 31, 1, 0, 0, XMap::TYPE_IZ, 13},
        {"no level", 0, 0, 0, 0, XMap::TYPE_IZ, 0},      {"cooling", 0, 1, 255, 0, XMap::TYPE_IZ, 0},
        {"walking", 1, 1, 0, 0, XMap::TYPE_IZ, 1},       {"walking, break", 1, 1, 0, 255, XMap::TYPE_IZ, 13},
        {"events walking", 1, 1, 0, 0, XMap::TYPE_EVENTS_IZ, 1}, {"town walking", 1, 1, 0, 0, XMap::TYPE_TOWN, 13},
        {"jumping", 3, 1, 0, 255, XMap::TYPE_IZ, 3},
    };
    Gesture(2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnMap(c.map);
        Place(c.act, 0);
        EndAct();
        m_rRole.m_astAct[c.act].m_byBreak = c.breaks;
        m_rRole.m_astSkill[3] = XRole::tagSkill{c.level, 0, c.cooling, 0, 0};
        Ask(2);
        EXPECT_EQ(m_rRole.m_byAct, c.to);
        EXPECT_EQ(m_rRole.m_byPendingSkill, 255);
        EXPECT_EQ(m_rRole.m_byLifeState, c.to == 13 ? 5 : 0);
    }
}

TEST_F(RoleSkills, OtherRolesUseSlotNMinusOneUnchecked) {
    XRole::m_obySkillUse[1] = 3;  // the controlled role's, not this one's
    // Level 0 and a running cool-down would stop the controlled role. Here slot 2 - 1 = 1 plays
    // act 11. Had the gesture table been read, its entry 3 would have given act 13.
    m_rRole.m_astSkill[1] = XRole::tagSkill{0, 0, 255, 0, 0};
    Place(1, 1);
    Ask(2);
    EXPECT_EQ(m_rRole.m_byAct, 11);
    EXPECT_EQ(m_rRole.m_byLifeState, 5);
    EXPECT_EQ(m_rRole.m_astSkill[1].m_byCooling, 255);
}

TEST_F(RoleSkills, AGestureEntryAboveSevenRefusesTheSkill) {
    Gesture(1, 0);
    // 8 is the first value past slot 7, the highest used here, and 255 is the largest a byte can
    // hold.
    for (uint8_t entry : {8, 9, 13, 200, 255}) {
        SCOPED_TRACE(int(entry));
        XRole::m_obySkillUse[0] = entry;
        Place(0, 0);
        Ask(1);
        EXPECT_EQ(m_rRole.m_byAct, 0);
        EXPECT_EQ(m_rRole.m_byLifeState, 0);
    }
}

TEST_F(RoleSkills, TheRideSkillPlaysAct29OnlyWhileRidingInEdition100AndEmptiesTheSP) {
    Listen(55);
    Gesture(8, 7);
    m_rRole.m_astSkill[7] = XRole::tagSkill{1, 0, 0, 0, 0};
    m_rRole.m_wSP = m_rRole.m_wMaxSP = 90;
    struct Case {
        uint16_t edition;
        bool riding;
        uint8_t to;
    };
    // The order matters: the last row is the one that starts the skill, and the checks after the
    // loop read its life state, SP and event.
    for (const Case& c : {Case{0, true, 0}, Case{100, false, 0}, Case{100, true, 29}}) {
        SCOPED_TRACE(std::to_string(c.edition) + (c.riding ? " riding" : ""));
        g_wChannelNum = c.edition;
        m_rRole.m_wRideID = c.riding ? 1 : XRole::kNone;
        Place(0, 0);
        Ask(8);
        EXPECT_EQ(m_rRole.m_byAct, c.to);
    }
    EXPECT_EQ(m_rRole.m_byLifeState, 5);
    EXPECT_EQ(m_rRole.m_wSP, 0);
    EXPECT_EQ(Events().rfind("55:userdata", 0), 0u) << Events();
    m_rRole.m_wRideID = XRole::kNone;
}

TEST_F(RoleSkills, AStartedGestureSkillCoolsDownOnTheDirectorsClockAndSpendsItsMP) {
    Gesture(1, 2);
    m_rRole.m_astSkill[2] = XRole::tagSkill{2, 0, 0, 1500, 0};
    m_rRole.m_dwMP = 100;
    // Level and cool-down already allow the skill, so the missing act is what refuses it.
    Ask(1);
    EXPECT_EQ(m_rRole.m_byAct, XRole::kNoAct) << "no act yet is not idle";
    Place(0, 0);
    Ask(1);
    ASSERT_EQ(m_rRole.m_byAct, 12);
    const uint32_t end = XRole::SkillTicks() + 1500;
    EXPECT_EQ(m_rRole.m_astSkill[2].m_dwCDEnd, end);
    EXPECT_EQ(m_rRole.m_astSkill[2].m_byCooling, 255);
    EXPECT_EQ(m_rRole.m_dwMP, 100u - 31u) << "slot 2 at level 2";

    Place(0, 0);
    // Puts the clock exactly on the end tick. The comparison is strict, so the skill still cools
    // and act 0 stays. It takes 1501 ms in all before the slot is free.
    AdvanceMs(1500);
    m_rRole.UpdateSkillCD();
    Ask(1);
    EXPECT_EQ(m_rRole.m_byAct, 0) << "the end tick is not below the clock yet";
    AdvanceMs(1);
    m_rRole.UpdateSkillCD();
    EXPECT_EQ(m_rRole.m_astSkill[2].m_byCooling, 0);

    m_rRole.m_dwMP = 30;  // too little: the skill still plays, nothing is spent
    Ask(1);
    EXPECT_EQ(m_rRole.m_byAct, 12);
    EXPECT_EQ(m_rRole.m_dwMP, 30u);
}

TEST_F(RoleSkills, SpendSkillMPTakesTheCurrentLevelsRowAndNeverWraps) {
    Listen(24);
    Listen(25);
    struct Case {
        uint8_t slot;
        uint8_t level;
        uint32_t mp;
        bool spend;
        bool ok;
        uint32_t after;
        const char* events;
    };
    // Spending with enough MP raises event 24. Asking without spending raises 25 when MP is short
    // and nothing when it suffices. A failed spend is silent and leaves MP as it was: 9 against a
    // cost of 10 stays 9.
    const Case cases[] = {
        {0, 1, 10, true, true, 0, "24:0"},
        {0, 1, 9, true, false, 9, ""},
        {0, 1, 9, false, false, 9, "25:0"},
        {2, 2, 100, false, true, 100, ""},
        {2, 2, 100, true, true, 69, "24:0"},
        {3, 1, 40, true, true, 0, "24:0"},
        {5, 1, 0, true, true, 0, "24:0"},
        {8, 1, 1000, true, false, 1000, ""},
        {0, 0, 1000, true, false, 1000, ""},
        {0, 4, 1000, true, false, 1000, ""},
        {1, 3, kHuge - 1, false, false, kHuge - 1, "25:0"},
        {1, 3, kHuge, true, true, 0, "24:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " level " + std::to_string(c.level) + " mp " + std::to_string(c.mp));
        // Slot 8 has no entry in the skill array, so its level must not be written. The call
        // itself is still made with 8 and has to return false.
        if (c.slot < XRole::kSlots) m_rRole.m_astSkill[c.slot].m_byLevel = c.level;
        m_rRole.m_dwMP = c.mp;
        RunLua("events = {}");
        EXPECT_EQ(m_rRole.SpendSkillMP(c.slot, c.spend), c.ok);
        EXPECT_EQ(m_rRole.m_dwMP, c.after);
        EXPECT_EQ(Events(), c.events);
    }
    EXPECT_FALSE(m_aoRoles[1].SpendSkillMP(0, false)) << "no row";
}

TEST_F(RoleSkills, SpendRideSkillSPIsForTheRideSlotWhileRiding) {
    m_rRole.m_wSP = 40;
    EXPECT_FALSE(m_rRole.SpendRideSkillSP(7, true));
    m_rRole.m_wRideID = 3;
    EXPECT_FALSE(m_rRole.SpendRideSkillSP(6, true));
    // Passing false just asks, so SP stays 40. Passing true takes whatever is there, down to 0.
    EXPECT_TRUE(m_rRole.SpendRideSkillSP(7, false));
    EXPECT_EQ(m_rRole.m_wSP, 40);
    EXPECT_TRUE(m_rRole.SpendRideSkillSP(7, true));
    EXPECT_EQ(m_rRole.m_wSP, 0);
    m_rRole.m_wRideID = XRole::kNone;
}

}  // namespace

namespace {

class RoleSkillClock : public xtest::CmdStage {};

// The end tick is a 32-bit count of milliseconds: a cool-down started just
// before it wraps still lasts its length and then ends.
TEST_F(RoleSkillClock, ACoolDownAcrossTheTicksWrapLastsItsLengthAndEnds) {
    // Leaves the clock 500 ms short of 0xFFFFFFFF. A cool-down of 1500 ms then ends at tick 999,
    // after the wrap.
    AdvanceMs(uint32_t(0xFFFFFFFFu - XRole::SkillTicks() - 500u));
    Control();
    XRole::m_obySkillUse[0] = 0;
    m_rRole.m_astSkill[0] = XRole::tagSkill{1, 0, 0, 1500, 0};
    Place(0, 0);
    Ask(1);
    m_rRole.UpdateSkillCD();
    // A plain comparison would find 999 below the clock's huge value and end the cool-down at
    // once.
    ASSERT_EQ(m_rRole.m_astSkill[0].m_byCooling, 255) << "its end tick wrapped, the clock not yet";
    // The clock has wrapped to 499, still 500 short of the end tick. The next 501 ms bring it to
    // 1000, one past 999.
    AdvanceMs(1000);
    m_rRole.UpdateSkillCD();
    EXPECT_EQ(m_rRole.m_astSkill[0].m_byCooling, 255);
    AdvanceMs(501);
    m_rRole.UpdateSkillCD();
    EXPECT_EQ(m_rRole.m_astSkill[0].m_byCooling, 0);
}

}  // namespace

// Which hits are taken and how the victim reacts: filters, traps, pick-ups,
// super armour, acts, knock-back data, numbers, tallies and the hit chain.
#include "XRoleHurt/HurtStage.h"

namespace {

using xtest::HurtStage;

// The fixture is built anew for each test, so a test starts from Fight(100, 100, 1000) and changes
// what it needs. HurtWith feeds a list of draws to the hit and returns how many were taken. Where
// a hurt act has to be drawn, that draw comes first; the usual 9999 and 4 then give a damage of 5,
// from 1000 HP to 995. One draw more or less in the hit shifts the numbers after it.
class Reaction : public HurtStage {
protected:
    Reaction() { Fight(100, 100, 1000); }
};

TEST_F(Reaction, HitsThatAreIgnored) {
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // The setups are stored here and run one by one in the loop, so a case spoils a single
    // condition of an otherwise valid hit.
    const Case cases[] = {
        {"ownerless", [this] { m_oEffect.m_pOwner = nullptr; }},
        {"dead", [this] { m_rRole.m_dwHP = 0; m_rRole.m_byLifeState = 7; }},
        {"blinking", [this] { m_rRole.m_byBlink = 3; }},
        {"dodging", [this] { m_rRole.ChangeAct(19, true, 9); }},
        {"no skill row", [this] { XEffect::m_oastEffInfo[kEffect].m_pSkillRow = nullptr; }},
        {"no skill effect", [this] { m_oEffect.m_wEffectID = 4096; }},
    };
    for (const Case& c : cases) {
        c.set();
        // Read after the setup, because the dodging case itself moves the role to act 19; an
        // earlier reading would report that change as the hit's.
        const uint8_t act = m_rRole.m_byAct;
        EXPECT_FALSE(Hurt()) << c.what;
        EXPECT_EQ(m_rRole.m_dwHP, c.what == std::string("dead") ? 0u : 1000u) << c.what;
        EXPECT_EQ(m_rRole.m_byAct, act) << c.what;
        // Undoes the six setups, whichever one ran. Otherwise the next hit would be ignored for
        // the previous reason and prove nothing. The skill row sits in a static table, so it would
        // also outlast this fixture.
        m_oEffect.m_pOwner = &m_rOwner;
        m_oEffect.m_wEffectID = kEffect;
        XEffect::m_oastEffInfo[kEffect].m_pSkillRow = m_aRow.data();
        m_rRole.m_byBlink = 0;
        m_rRole.m_byLifeState = 0;
        m_rRole.ChangeAct(0, true, 9);
        m_rRole.m_dwHP = 1000;
    }
}

TEST_F(Reaction, ATrapOutDoesADodge) {
    // Owner kind 8 is the trap. Its hit lands in act 19, the very act in which the dodging case
    // above refuses a hit.
    m_rOwner.m_byTypeB = 8;
    m_rRole.ChangeAct(19, true, 9);
    EXPECT_TRUE(Hurt());
    EXPECT_LT(m_rRole.m_dwHP, 1000u);
}

TEST_F(Reaction, ATrapTouchingAPlayerDiesOnContactOnly) {
    m_rOwner.m_byTypeB = 8;
    m_rOwner.m_dwHP = 5;
    for (uint8_t kind : {3, 1, 13}) {
        m_rRole.m_byTypeB = kind;
        EXPECT_TRUE(Hurt());
        EXPECT_EQ(m_rRole.m_dwHP, 1000u);
        EXPECT_EQ(m_rOwner.m_dwHP, 5u);  // not set to die on contact
    }
    // The victim is still kind 13 from the last turn of the loop, so the contact death is checked
    // with that kind.
    m_rOwner.m_byDieOnTouch = 1;
    EXPECT_TRUE(Hurt());
    EXPECT_EQ(m_rOwner.m_dwHP, 0u);
    EXPECT_EQ(m_rOwner.m_byAct, 16);
    // Asserted, since the next line indexes the list and an empty one must end the test first.
    ASSERT_EQ(m_oMap.m_aDead.size(), 1u);
    EXPECT_EQ(m_oMap.m_aDead[0], &m_rOwner);
}

// The first three fields fill the item row, the rest is what the role must show afterwards. In the
// number text, the digit behind # is 0 for HP (kind 1000) and 1 for MP (kind 1001).
struct ItemCase {
    long kind, amount, value;
    uint32_t hp, mp;
    const char* numbers;
};

TEST_F(Reaction, APickUpAppliesItsItemOnce) {
    // Each row starts from 50 HP of 100 and 20 MP of 40. An amount of 30 is added as it is, giving
    // 80. Amounts 0, 1 and 2 act as modes for the value: mode 1 with 25 adds 25 % of 100 and gives
    // 75. The huge amount stops at MaxHP 100 while its number stops at 2147483647.
    const ItemCase cases[] = {
        {1000, 30, 0, 80, 20, "+30#0"},         // the amount at 2
        {1000, 0, 40, 90, 20, "+40#0"},         // mode 0: the value
        {1000, 1, 25, 75, 20, "+25#0"},         // mode 1: 25 % of MaxHP 100
        {1000, 2, 25, 50, 20, "+0#0"},          // other modes: nothing
        {1000, 0xFFFFFFFF, 0, 100, 20, "+2147483647#0"},  // capped, never wrapped
        {1001, 15, 0, 50, 35, "+15#1"},
    };
    Listen(23);
    Listen(24);
    for (const ItemCase& c : cases) {
        XRole* item = Take();
        // Counted after Take, when the item is already out of the pool, so its return shows as
        // exactly one more free role.
        const uint32_t free = XMemPool<XRole>::GetMemPoolInst()->GetFreeCount();
        item->m_byTypeB = 12;
        item->m_wItemID = 5;
        m_oEffect.m_pOwner = item;
        m_rRole.m_byTypeB = 3;
        m_rRole.m_dwHP = 50;
        m_rRole.m_dwMaxHP = 100;
        m_rRole.m_dwMP = 20;
        m_rRole.m_dwMaxMP = 40;
        m_rRole.m_byFlags = 0;
        Item(5, c.kind, c.amount, c.value);
        EXPECT_TRUE(Hurt());
        EXPECT_EQ(m_rRole.m_dwHP, c.hp) << c.amount;
        EXPECT_EQ(m_rRole.m_dwMP, c.mp) << c.amount;
        EXPECT_EQ(Numbers(), c.numbers);
        EXPECT_EQ(m_rRole.m_byFlags, c.kind == 1000 ? XRole::FLAG_HP : XRole::FLAG_MP);
        EXPECT_EQ(XMemPool<XRole>::GetMemPoolInst()->GetFreeCount(), free + 1);  // back in its pool
        // The same item again: nothing.
        item->m_byTypeB = 12;
        // The kind is set back to 12 first, so the refusal cannot rest on a changed kind. In the
        // first row a second gain of 30 would lift the HP from 80 to the cap of 100; it has to
        // stay 80.
        EXPECT_TRUE(Hurt());
        EXPECT_EQ(m_rRole.m_dwHP, c.hp);
        EXPECT_EQ(Numbers(), c.numbers);
        // Reading the numbers does not remove them, as the two equal checks above show, so they
        // are cleared before the next row expects its own text alone.
        ClearMap();
    }
    const std::string events = Events();
    // Five rows have kind 1000, the one that adds nothing included, and one has kind 1001. The
    // second touches must therefore raise no event.
    EXPECT_EQ(Count(events, "23:"), 5u);
    EXPECT_EQ(Count(events, "24:"), 1u);
}

TEST_F(Reaction, SuperArmourChangesHPButNotActOrState) {
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // Armour comes either from the act being played, here act 0, or from a switch of the map.
    const Case cases[] = {
        {"hurt break", [this] { m_rRole.m_astAct[0].m_byHurtBreak = 1; }},
        {"all armour", [this] { m_oMap.m_byZoneSwitch2 = 1; }},
    };
    for (const Case& c : cases) {
        c.set();
        // The first case leaves a lower HP, an image and a flag behind; the second needs the same
        // start to reach the same figures.
        m_rRole.m_dwHP = 1000;
        m_rRole.m_byAfterImgCount = 0;
        m_rRole.m_byFlags = 0;
        EXPECT_EQ(HurtWith({9999, 4}), 2u) << c.what;  // the critical's and the minimum's only
        EXPECT_EQ(m_rRole.m_dwHP, 995u) << c.what;
        EXPECT_EQ(m_rRole.m_byAct, 0) << c.what;
        EXPECT_EQ(m_rRole.m_byLifeState, 0) << c.what;
        EXPECT_EQ(m_rRole.m_byAfterImgCount, 1) << c.what;
        EXPECT_EQ(m_rRole.m_astAfterImg[m_rRole.m_byAfterImgHead].m_byKind, XRole::AFTERIMG_HALF);
        // While the drawing shows a half image, no other is recorded.
        m_rRole.m_byFlags = XRole::FLAG_AFTERIMG;
        HurtWith({9999, 4});
        EXPECT_EQ(m_rRole.m_byAfterImgCount, 1) << c.what;
        // Both switches go off so that the next case is armoured by its own switch alone.
        m_rRole.m_astAct[0].m_byHurtBreak = 0;
        m_oMap.m_byZoneSwitch2 = 0;
    }
}

TEST_F(Reaction, EventBossesAreArmouredOnTallyMapsWhereOnlyThePlayerLosesHP) {
    m_oMap.m_byZoneSwitch1 = 1;
    m_rRole.m_byTypeB = 11;
    m_oMap.m_pCtrlRole = &m_rOwner;
    HurtWith({9999, 4});
    EXPECT_EQ(m_rRole.m_dwHP, 1000u);
    EXPECT_EQ(m_rRole.m_byAct, 0);
    EXPECT_EQ(m_oMap.m_dwAttackSum, 5u);
    // The tally never wraps.
    m_oMap.m_dwAttackSum = 0xFFFFFFFE;
    // 0xFFFFFFFE plus 5 would wrap to 3; the sum stops at the largest value instead.
    HurtWith({9999, 4});
    EXPECT_EQ(m_oMap.m_dwAttackSum, 0xFFFFFFFFu);
    // Other monsters keep their HP too; the controlled role loses it.
    m_rRole.m_byTypeB = 7;
    // Kind 7 is not armoured, so the list now opens with a draw for the hurt act.
    HurtWith({0, 9999, 4});
    EXPECT_EQ(m_rRole.m_dwHP, 1000u);
    m_oMap.m_pCtrlRole = &m_rRole;
    // Back to act 0, because a role already in a hurt act takes no act draw and would use the
    // leading 0 for the next decision.
    m_rRole.ChangeAct(0, true, 9);
    HurtWith({0, 9999, 4});
    EXPECT_EQ(m_rRole.m_dwHP, 995u);
}

TEST_F(Reaction, HurtActsAlternateOrComeFromADraw) {
    struct Case {
        uint8_t from;
        long draw;
        uint8_t to;
        uint32_t draws;
    };
    // Acts 14 and 15 swap without a draw, which makes two draws. From act 0 a third one decides: 0
    // gives 15 and 1 gives 14.
    const Case cases[] = {{14, 0, 15, 2}, {15, 0, 14, 2}, {0, 0, 15, 3}, {0, 1, 14, 3}};
    for (const Case& c : cases) {
        m_rRole.ChangeAct(c.from, true, 9);
        m_rRole.m_byLifeState = 0;
        // In the first two rows the list is one longer than needed and its 0 goes to a later
        // decision. That does no harm, as the damage is not checked here.
        EXPECT_EQ(HurtWith({c.draw, 9999, 4}), c.draws);
        EXPECT_EQ(m_rRole.m_byAct, c.to) << int(c.from) << " " << c.draw;
        EXPECT_EQ(m_rRole.m_byLifeState, 6);
    }
}

TEST_F(Reaction, TheHitSetsTintShakeAndKnockBackData) {
    m_aRow[12] = 1;
    m_aRow[13] = 2;
    m_aRow[14] = 3;
    RowWord(2, 40);  // a knock on the ground
    m_oEffect.m_byFlip = 1;
    m_rRole.m_byPendingSkill = 2;
    m_rRole.m_byMoveMode = 2;
    HurtWith({0, 9999, 4}, false);
    // Row bytes 12, 13 and 14 hold blue, green and red in that order, so 1, 2, 3 comes out as r 3,
    // g 2, b 1.
    EXPECT_EQ(m_rRole.m_stTintColor.r, 3);
    EXPECT_EQ(m_rRole.m_stTintColor.g, 2);
    EXPECT_EQ(m_rRole.m_stTintColor.b, 1);
    EXPECT_EQ(m_rRole.m_byTint, 10);
    EXPECT_EQ(m_rRole.m_byShake, 4);
    EXPECT_EQ(m_rRole.m_byPendingSkill, 255);
    EXPECT_EQ(m_rRole.m_byMoveMode, 0);
    EXPECT_EQ(m_rRole.m_stKnock.m_pRow, m_aRow.data());
    EXPECT_EQ(m_rRole.m_stKnock.m_bySide, 0);
    EXPECT_EQ(m_rRole.m_stKnock.m_byAir, 0);
    EXPECT_EQ(m_rRole.m_stKnock.m_byFacing, 1);
    EXPECT_FLOAT_EQ(m_rRole.m_fH, 0.0f);
    HurtWith({0, 9999, 4});
    // The shake changes its sign with each hit: 4, then -4 (252 in the byte), then 4 again.
    EXPECT_EQ(m_rRole.m_byShake, uint8_t(-4));
    HurtWith({0, 9999, 4});
    EXPECT_EQ(m_rRole.m_byShake, 4);
}

TEST_F(Reaction, AKnockUpDownsTheRoleAndLiftsIt) {
    RowWord(4, 30);
    m_rRole.m_fVX = 5;
    EXPECT_EQ(HurtWith({9999, 4}), 2u);  // no hurt act to draw for
    EXPECT_EQ(m_rRole.m_byAct, 16);
    // The mark tells where the role was when the hit arrived, so it is 0 although the same hit
    // lifts it to a height of 1.
    EXPECT_EQ(m_rRole.m_stKnock.m_byAir, 0);
    EXPECT_FLOAT_EQ(m_rRole.m_fH, 1.0f);
    EXPECT_FLOAT_EQ(m_rRole.m_fVX, 0.0f);
    // In the air: knocked with the airborne mark; row 8 has no knock-up.
    m_rRole.m_fH = 20;
    RowWord(4, 0);
    HurtWith({9999, 4});
    EXPECT_EQ(m_rRole.m_stKnock.m_byAir, 1);
    EXPECT_FLOAT_EQ(m_rRole.m_fH, 20.0f);
}

TEST_F(Reaction, KindsThatKeepNoKnockBack) {
    RowWord(4, 30);
    for (uint8_t kind : {6, 13, 14, 15, 16, 17}) {
        m_rRole.m_byTypeB = kind;
        // The height is put back so that a lift in one turn is not blamed on the next kind. The
        // row asks for a knock-up of 30 throughout.
        m_rRole.m_fH = 0;
        m_rRole.m_byLifeState = 0;
        HurtWith({9999, 4});
        EXPECT_EQ(m_rRole.m_stKnock.m_pRow, nullptr) << int(kind);
        EXPECT_FLOAT_EQ(m_rRole.m_fH, 0.0f) << int(kind);
    }
}

TEST_F(Reaction, HitStopAndHitEffectButForKindSix) {
    m_aRow[1] = 6;
    Record(701, 1);
    RowWord(16, 701);
    // Armour also keeps act 0 current, and it is that act's hold which the checks read.
    m_rRole.m_astAct[0].m_byHurtBreak = 1;  // armoured: the act stays
    HurtWith({9999, 4});
    EXPECT_EQ(m_rRole.m_astAct[0].m_wHold, 6);
    ASSERT_NE(m_rRole.m_lstEffect.m_pHead, nullptr);
    EXPECT_EQ(m_rRole.m_lstEffect.m_pHead->m_wEffectID, 701);
    // Holding already: kept.
    m_rRole.m_astAct[0].m_wHold = 2;
    // The row still asks for 6; a hold already running is not started afresh.
    HurtWith({9999, 4});
    EXPECT_EQ(m_rRole.m_astAct[0].m_wHold, 2);
    // Removes the effects of the two earlier hits, so an empty list at the end speaks for kind 6.
    m_rRole.CleanEffect();
    m_rRole.m_astAct[0].m_wHold = 0;
    m_rRole.m_byTypeB = 6;
    HurtWith({9999, 4});
    EXPECT_EQ(m_rRole.m_astAct[0].m_wHold, 0);
    EXPECT_EQ(m_rRole.m_lstEffect.m_pHead, nullptr);
}

TEST_F(Reaction, ActNoneIndexesNoAnimation) {
    // With a hit stop in the row, the hit has a hold to set on the current act, which is where
    // kNoAct would be used as an index.
    m_aRow[1] = 6;
    m_rRole.m_byAct = XRole::kNoAct;
    EXPECT_TRUE(Hurt());  // not armoured: a hurt act
    EXPECT_LT(m_rRole.m_byAct, XRole::kActs);
    m_oMap.m_byZoneSwitch2 = 1;
    m_rRole.m_byAct = XRole::kNoAct;
    m_rRole.m_dwHP = 1000;
    EXPECT_TRUE(Hurt());
    EXPECT_EQ(m_rRole.m_byAct, XRole::kNoAct);
    EXPECT_LT(m_rRole.m_dwHP, 1000u);
}

struct NumberCase {
    uint8_t ownerKind;
    bool ownerCtrl, victimCtrl, showAll, crit;
    const char* numbers;
};

// Damage 100, or 200 on a critical hit.
TEST_F(Reaction, NumbersByWhoHitWhom) {
    // The digit behind @ is the style of the number: 1 for a loss of the controlled role, 2 for a
    // critical hit it deals, 0 otherwise. A critical hit by kind 7 therefore stays at 0. In the
    // last row the victim is the controlled role, yet a hit by an uncontrolled kind 3 shows
    // nothing.
    const NumberCase cases[] = {
        {7, false, false, false, false, "-100@0"},
        {7, false, true, false, false, "-100@1"},  // the controlled role's own
        {3, true, false, false, true, "-200@2"},   // its critical hit
        {3, true, false, false, false, "-100@0"},
        {7, false, false, false, true, "-200@0"},
        {1, false, false, false, false, ""},       // another player's: hidden
        {1, false, false, true, false, "-100@0"},  // unless all are shown
        {3, false, true, false, true, ""},
    };
    m_rOwner.m_fCriMul = 2.0f;
    // Armour spares the hurt act draw, so the two numbers below keep their places in the list.
    m_rRole.m_astAct[0].m_byHurtBreak = 1;
    for (const NumberCase& c : cases) {
        m_rOwner.m_byTypeB = c.ownerKind;
        m_oMap.m_pCtrlRole = c.ownerCtrl ? &m_rOwner : c.victimCtrl ? &m_rRole : nullptr;
        m_oMap.m_byZoneSwitch3 = c.showAll ? 1 : 0;
        Fight(200, 100);
        // The second draw decides the critical hit: 0 makes the 100 into 200 with the multiplier
        // above, 9999 leaves it.
        HurtWith({10000, c.crit ? 0 : 9999});
        EXPECT_EQ(Numbers(), c.numbers) << int(c.ownerKind) << c.ownerCtrl << c.victimCtrl << c.showAll << c.crit;
        ClearMap();
    }
}

TEST_F(Reaction, APetShowsMinusOneAndKeepsItsHP) {
    m_rRole.m_byTypeB = 2;
    // These draws cost other victims 5 HP; a pet shows 1 instead, loses none and still enters
    // state 6.
    HurtWith({0, 9999, 4});
    EXPECT_EQ(m_rRole.m_dwHP, 1000u);
    EXPECT_EQ(Numbers(), "-1@0");
    EXPECT_EQ(m_rRole.m_byLifeState, 6);
}

TEST_F(Reaction, NoNumberWithoutAMap) {
    m_rRole.m_pMap = nullptr;
    HurtWith({0, 9999, 4});
    // The damage has to be applied without reaching through the null map.
    EXPECT_EQ(m_rRole.m_dwHP, 995u);
    EXPECT_EQ(Numbers(), "");
}

TEST_F(Reaction, TheFirstHitOnAMonsterWakesTheDungeon) {
    // The mark is static and shared by the roles, so the test sets its own start. A hit on kind 3
    // must leave it; one on kind 7 turns it to 255.
    XRole::m_obyIZStart = 0;
    m_rRole.m_byTypeB = 3;
    HurtWith({0, 9999, 4});
    EXPECT_EQ(XRole::m_obyIZStart, 0);
    m_rRole.m_byTypeB = 7;
    HurtWith({0, 9999, 4});
    EXPECT_EQ(XRole::m_obyIZStart, 255);
    EXPECT_TRUE(m_log.contains("【XRole::OnHurt】 激活怪物AI"));
}

TEST_F(Reaction, HitNextChainsTheOwnersAct) {
    HurtWith({0, 9999, 4});
    EXPECT_EQ(m_rOwner.m_byHitNextAct, 8);
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"act without hitnext", [this] { m_rOwner.ChangeAct(5, true, 9); }},
        {"victim on no map", [this] { m_rRole.m_pMap = nullptr; }},
        {"owner id past the table", [this] { m_rOwner.m_wRoleID = 600; }},
        {"owner without act", [this] { m_rOwner.m_byAct = XRole::kNoAct; }},
    };
    for (const Case& c : cases) {
        // Restores the links the cases break, then breaks one. Act 4, role 1 and a map on the
        // victim are the state in which the hit above chained to act 8.
        m_rOwner.ChangeAct(4, true, 9);
        m_rOwner.m_wRoleID = 1;
        m_rRole.m_pMap = &m_oMap;
        c.set();
        // Cleared after the setup, so an 8 left by an earlier hit or a change made by the setup
        // cannot pass for the result.
        m_rOwner.m_byHitNextAct = 255;
        m_rRole.m_byLifeState = 0;
        HurtWith({0, 9999, 4});
        EXPECT_EQ(m_rOwner.m_byHitNextAct, 255) << c.what;
    }
    m_rRole.m_pMap = &m_oMap;
}

}  // namespace

// Life and death through the map's frame: a killed monster's fall, lying and
// fade with its soul until the map takes it out; a revive count that brings
// it back with its born skill; the controlled hero's death and revival with
// its events and doubled invincibility; a pick-up applied once however many
// touches reach the hero in one pass; a trap that dies on contact; a role
// that disappears; a slash outliving its owner.
#include "DuelPair.h"

#include "XNumEffect/XSupplyNum.h"

namespace {

using namespace xtest::duel;

class Life : public xtest::Duel {
protected:
    // A critical multiplier of 1 makes a critical hit cost the same as a plain one, so the random
    // draw cannot change a kill. The events passed to hear() are noted in the script's `heard`
    // table as "number:argument"; Heard() joins them with spaces, which lets a test compare their
    // order in one string.
    Life() { Lua("hear(IZ_ONDEAD) hear(MP_CHANGE) hear(EVENT_ONREVIVE) hero:SetAttPhy(300) hero:SetCriMul(1)"); }

    // Ticks until `role` is in `state`, at most `limit`; how many ran.
    int UntilState(XRole* role, uint8_t state, int limit = 600) {
        // Stops at `limit` even when the state was not reached, so the caller's next checks have
        // to show whether it was.
        return TicksUntil([&] { return role->m_byLifeState == state; }, limit);
    }
    // Looks for the effect id among the effects bound to the role, which are chained by m_pNext,
    // unlike the map's own list.
    static bool HasBound(XRole* role, uint16_t effect) {
        for (XEffect* e = role->m_lstEffect.m_pHead; e; e = e->m_pNext)
            if (e->m_wEffectID == effect) return true;
        return false;
    }
    // Compares pointers only and never reads through `obj`, so it can be asked about a role that
    // has already left the map for its pool.
    bool Listed(const XMapObj* obj) const {
        for (XMapObj* o = m_oMap.m_pHead; o; o = o->m_pLinkNext)
            if (o == obj) return true;
        return false;
    }
    // The victim needs few enough HP for one slash and must stand within its reach. The function
    // returns void because the ASSERT macros leave it with a plain return.
    void Kill(XRole* victim) {
        Send(m_pHero, XRoleCmd::SKILL, 0);
        ASSERT_TRUE(UntilHit(m_pHero, victim));
        ASSERT_EQ(victim->m_dwHP, 0u);
    }
};

TEST_F(Life, AKilledMonsterFallsLiesFadesWithItsSoulAndLeavesTheMap) {
    Lua("brute:SetHp(5)");
    // Counted while the brute still occupies its place in the pool, so its return shows as exactly
    // one more.
    const uint32_t free = XMemPool<XRole>::GetMemPoolInst()->GetFreeCount();
    Kill(m_pBrute);
    EXPECT_EQ(m_oMap.m_aDead, std::vector<XRole*>{m_pBrute});
    EXPECT_EQ(m_pBrute->m_byAct, 16);
    EXPECT_EQ(m_pBrute->m_stKnock.m_pRow, XRole::DeathKnockRow()) << "the death's knock-back";
    EXPECT_EQ(LuaText("heard[#heard]"), "23:brute");
    bool lay = false;
    TicksUntil([&] {
        // State 7 ends the loop, and lying comes before it, so act 17 has to be remembered as it
        // passes.
        lay = lay || m_pBrute->m_byAct == 17;
        return m_pBrute->m_byLifeState == 7;
    });
    EXPECT_TRUE(lay);
    EXPECT_EQ(m_pBrute->m_byMoveMode, 2) << "soul chance 100: the soul rises";
    EXPECT_EQ(m_pBrute->m_byAlpha, 255);
    std::vector<int> alphas;
    const int fade = TicksUntil([&] {
        // The list is asked first: once the role is off the map its alpha is no longer the fade's.
        // The samples start at the 255 checked above, so index 1 holds the first step, 247.
        if (Listed(m_pBrute)) alphas.push_back(m_pBrute->m_byAlpha);
        return !Listed(m_pBrute);
    });
    // After 31 frames the alpha is 255 - 31 * 8 = 7, too little for another step of 8, so the 32nd
    // frame takes the role out.
    EXPECT_EQ(fade, 32) << "255 down by 8 a frame";
    ASSERT_GE(alphas.size(), 3u);
    EXPECT_EQ(alphas[1], 247);
    EXPECT_EQ(alphas[2], 239);
    EXPECT_EQ(XMemPool<XRole>::GetMemPoolInst()->GetFreeCount(), free + 1) << "back in its pool";
    EXPECT_TRUE(m_oMap.m_aRemoved.empty()) << "removed as finished, not deleted";
}

TEST_F(Life, AReviveCountBringsTheMonsterBackWithItsBornSkill) {
    // Only the current HP is lowered to 5; the maximum stays at 100000, so the value after the
    // revival tells a full refill from a leftover.
    Lua("brute:SetHp(5) brute:SetReviveCount(1) brute:SetBornActID(10) brute:SetMaxMp(40)");
    Kill(m_pBrute);
    UntilState(m_pBrute, 7);
    TicksUntil([&] { return m_pBrute->m_byLifeState != 7; });
    EXPECT_EQ(m_pBrute->m_byReviveCount, 0);
    EXPECT_EQ(m_pBrute->m_byAlpha, 255);
    EXPECT_EQ(m_pBrute->m_dwHP, 100000u);
    EXPECT_EQ(m_pBrute->m_dwMP, 40u);
    // Leaving state 7 restores the values, but the born skill is only seen playing after one more
    // tick.
    Ticks(1);
    EXPECT_EQ(m_pBrute->m_byAct, 10) << "the born skill";
    EXPECT_EQ(m_pBrute->m_byLifeState, 5);
    EXPECT_TRUE(Listed(m_pBrute));
}

TEST_F(Life, TheHeroDiesStaysAndRevivesWithDoubleInvincibility) {
    Lua("brute:SetAttPhy(5000) brute:SetCriMul(1) hero:SetHp(10) hero:SetMaxMp(50) brute:SetFlipX(true)");
    // Any value but 255 would do here: 255 is what the death must put back.
    XJoystick::m_byKeyCache = 3;
    Send(m_pBrute, XRoleCmd::SKILL, 0);
    ASSERT_TRUE(UntilHit(m_pBrute, m_pHero));
    EXPECT_EQ(m_pHero->m_dwHP, 0u);
    EXPECT_EQ(XJoystick::m_byKeyCache, 255) << "the cached gesture goes";
    EXPECT_NE(Heard().find("3:0"), std::string::npos) << Heard();
    UntilState(m_pHero, 7);
    // A monster's fade took 32 frames, so 60 would be more than enough to lose a role that was not
    // kept.
    Ticks(60);
    EXPECT_TRUE(Listed(m_pHero)) << "the controlled role is never removed";
    // Revive() only starts the fade-in, move mode 4. Mode 5 marks its end, and the getting up with
    // its HP and MP follows a tick later.
    m_pHero->Revive();
    EXPECT_EQ(m_pHero->m_byMoveMode, 4);
    // Emptied so that the strings below hold the revival alone: 35 at the end of the fade-in, then
    // 23 and 24 when HP and MP are refilled.
    Lua("heard = {}");
    const int fadeIn = TicksUntil([&] { return m_pHero->m_byMoveMode == 5; });
    EXPECT_GE(fadeIn, 30);
    EXPECT_EQ(Heard(), "35:hero");
    EXPECT_TRUE(HasBound(m_pHero, 2602)) << "the revival's sparkle";
    Ticks(1);
    EXPECT_EQ(m_pHero->m_byAct, 18) << "getting up";
    EXPECT_EQ(m_pHero->m_dwHP, 1000u);
    EXPECT_EQ(m_pHero->m_dwMP, 50u);
    EXPECT_EQ(Heard(), "35:hero 23:hero 24:0");
    TicksUntil([&] { return m_pHero->m_byAct != 18; });
    // The blink count is already running down when act 18 is seen to be over, hence the allowance
    // of 2.
    EXPECT_GE(m_pHero->m_byBlink, 2 * kBlinkFrames - 2) << "doubled once after a revival";
    EXPECT_EQ(XRole::m_byIsRevive, 0);
    EXPECT_EQ(m_pHero->m_byLifeState, 0);
}

// An item of ItemLogic.xls on a pick-up: what it gives and how it shows.
struct PickUpRow {
    uint16_t item;
    const char* lua;      // the hero before the touch
    bool mp;              // MP, else HP
    uint32_t before, after;
    // The item's amount, not the difference of `after` and `before`: from 980 HP the hero gains 20
    // but the number shows 50.
    int gain;             // the floating number
    uint8_t flag;         // the sparkle's flag
    const char* event;
};

std::ostream& operator<<(std::ostream& out, const PickUpRow& row) { return out << row.item; }

class PickUp : public Life, public ::testing::WithParamInterface<PickUpRow> {};

TEST_P(PickUp, AppliesOnceHoweverManyTouchesReachTheHero) {
    const PickUpRow& row = GetParam();
    XRole* potion = Enter("potion", kPickUp, 12, 1, 110);
    potion->m_wItemID = row.item;
    Lua(std::string(row.lua) + " heard = {}");
    m_pHero->m_fNextReMp = 1e30f;  // no regeneration in between
    // A reference to the hero's live field, so each later check reads the current value without
    // choosing between HP and MP again.
    uint32_t& value = row.mp ? m_pHero->m_dwMP : m_pHero->m_dwHP;
    ASSERT_EQ(value, row.before);
    // Two touches are put up before the one tick, so both meet the hero in the same pass. Applied
    // twice, the 900 HP row would end at 1000 instead of 950; the 980 row is capped at 1000 either
    // way.
    potion->SetRoleEffect(kTouch);
    potion->SetRoleEffect(kTouch);
    Ticks(1);
    EXPECT_EQ(value, row.after);
    EXPECT_EQ(m_oMap.m_aRemoved, std::vector<XRole*>{potion});
    EXPECT_FALSE(Listed(potion));
    const XSupplyNum* gain = nullptr;
    // The map's added objects are of mixed types, so the number is picked out by its class.
    for (XMapObj* obj : m_oMap.m_aAdded)
        if (auto* supply = dynamic_cast<const XSupplyNum*>(obj)) gain = supply;
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->m_nValue, row.gain);
    EXPECT_EQ(gain->m_byKind, row.mp ? XSupplyNum::KIND_MP : XSupplyNum::KIND_HP);
    EXPECT_EQ(Heard(), row.event);
    // The flag lasts a single tick: the next one clears it and leaves effect 2603 bound to the
    // hero.
    EXPECT_TRUE(m_pHero->m_byFlags & row.flag);
    Ticks(1);
    EXPECT_FALSE(m_pHero->m_byFlags & row.flag);
    EXPECT_TRUE(HasBound(m_pHero, 2603)) << "its sparkle";
    EXPECT_EQ(value, row.after) << "once";
}

// 50 HP, capped at MaxHP (the number shows the item's amount); 20 % of MaxMP.
INSTANTIATE_TEST_SUITE_P(Items, PickUp,
                         ::testing::Values(PickUpRow{kHealItem, "hero:SetHp(900)", false, 900, 950, 50,
                                                     XRole::FLAG_HP, "23:hero"},
                                           PickUpRow{kHealItem, "hero:SetHp(980)", false, 980, 1000, 50,
                                                     XRole::FLAG_HP, "23:hero"},
                                           PickUpRow{kManaItem, "hero:SetMaxMp(50) hero:SetMp(5)", true, 5, 15,
                                                     10, XRole::FLAG_MP, "24:hero"}));

TEST_F(Life, ATrapThatDiesOnContactHurtsNobody) {
    XRole* trap = Enter("trap", kTrap, 8, 1, 110);
    trap->m_byDieOnTouch = 1;
    // An attack of 5000 against 1000 HP would show even a single hit. The hero attacks nobody
    // here, so the trap's death can only come from the contact.
    Lua("trap:SetMaxHp(10) trap:SetHp(10) trap:SetAttPhy(5000)");
    Send(m_pHero, XRoleCmd::DODGE);  // a dodge does not avoid a trap
    trap->SetRoleEffect(kTouch);
    Ticks(1);
    EXPECT_EQ(m_oMap.m_aDead, std::vector<XRole*>{trap});
    EXPECT_EQ(m_pHero->m_dwHP, 1000u);
    EXPECT_EQ(m_pHero->m_byAct, 19) << "still dodging";
}

}  // namespace

namespace {

using Vanish = xtest::Duel;

TEST_F(Vanish, ADisappearingRoleFadesByItsOffsetAndLeavesTheMap) {
    Lua("hear(ROLE_DISAPPEAR) heard = {}");
    m_pBrute->Disappear();
    const uint32_t free = XMemPool<XRole>::GetMemPoolInst()->GetFreeCount();
    int last = 255;
    bool steady = true;
    const int ticks = TicksUntil([&] {
        // A null owner means the role has left the map. It is tested before the alpha, which would
        // otherwise be read from a role back in its pool.
        if (!m_pBrute->m_pLinkOwner) return true;
        // `last` is an int, so last - 4 goes below zero instead of wrapping round. An unchanged
        // alpha is accepted as well as a step; the tick count below rules out a fade that stalls.
        steady = steady && (m_pBrute->m_byAlpha == last || m_pBrute->m_byAlpha == last - 4 || m_pBrute->m_byAlpha == 0);
        last = m_pBrute->m_byAlpha;
        return false;
    });
    EXPECT_TRUE(steady) << "4 a frame";
    EXPECT_EQ(ticks, 64) << "255 down to 3 in 63 frames, then gone";
    EXPECT_EQ(Heard(), "31:0");
    EXPECT_EQ(XMemPool<XRole>::GetMemPoolInst()->GetFreeCount(), free + 1);
}

}  // namespace

namespace {

using Orphan = xtest::Duel;

TEST_F(Orphan, ASlashWhoseOwnerWentBackToItsPoolHurtsNobody) {
    Lua("brute:SetAttPhy(5000) brute:SetCriMul(1)");
    m_pBrute->SetRoleEffect(kSlash);  // facing left, over the hero
    // The slash is taken as the newest added object, so nothing else may be added between the two
    // lines.
    XEffect* slash = dynamic_cast<XEffect*>(m_oMap.m_aAdded.back());
    ASSERT_NE(slash, nullptr);
    // The role's way out is walked by hand: off the map first, then cleaned up, after which the
    // slash must have forgotten it.
    m_oMap.DelRole(m_pBrute);
    m_pBrute->Cleanup();
    EXPECT_EQ(slash->m_pOwner, nullptr);
    Ticks(1);
    // The area and the collision are checked so that the unhurt hero proves the missing owner's
    // effect and not merely a slash that missed.
    EXPECT_FALSE(m_oMap.AreasOf(XMap::COLLIDE_ATTACK, slash).empty()) << "its area is still there";
    EXPECT_TRUE(m_oMap.Collided(slash, m_pHero));
    EXPECT_EQ(m_pHero->m_dwHP, 1000u);
    EXPECT_EQ(m_pHero->m_byLifeState, 0);
}

}  // namespace

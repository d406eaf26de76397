// A duel through the map's frame: the hero's attack command starts the chain
// on the next tick, the attack frame spawns the slash, the slash's attack
// area meets the brute's body in the map's collision pass, and OnHurt and
// OnHit apply the damage rows of editions 0 and 100 (attacks and skills) with
// the attributes the script set; the chain goes on through the break frames
// and "hitnext" into the knock-up of the fifth attack; super armour; the
// knock-backs of a shove and of a script's hit as the frames carry them out.
#include "DuelPair.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace xtest::duel;
using xtest::Duel;


// One row of the damage rules: the script's attributes, the draw every random
// number gives, and what the brute shows after the first slash.
struct HurtRow {
    const char* name;
    uint16_t edition;
    uint8_t skill;    // the hero's request: 0 the attack chain (its slash), 1 skill slot 0 (its blast)
    uint8_t kind;     // the brute's
    const char* lua;
    long draw;
    uint32_t loss;    // HP the brute loses
    int shown;        // the number shown, 0 none
    uint8_t style;    // its style
};

std::ostream& operator<<(std::ostream& out, const HurtRow& row) { return out << row.name; }

#define kCrit2 "hero:SetAttPhy(1100) brute:SetDefPhy(100) hero:SetCriMul(2)"
#define kNoCrit "hero:SetAttPhy(1100) brute:SetDefPhy(100) brute:SetCritLvl(30)"
#define kSkill "hero:SetAttSkl(100) brute:SetCritLvl(30) XRole:setSKillPosByDir(0, 0) hero:SetMaxMp(100) hero:SetMp(100)"
constexpr uint8_t kPlain = XNumEffect::STYLE_NORMAL, kCritical = XNumEffect::STYLE_CRIT;

// d = attack - defence; the spread is 900 d + r % (200 d) thousandths; the
// critical chance of a monster is 1000 in 10,000, of a player-class role
// 1500 at equal levels; elements add (diff + 50) / 4, diff / 2 or
// (diff - 50) / 4 percent. A skill's attack is AttSkl x (the role row's
// percent x the level row's multiplier) + its flat damage; edition 100
// spreads (950 d + r % (100 d)) / 1000 and ignores defence.
const HurtRow kHurtRows[] = {
    {"equal attack and defence: 1 + r % 10", 0, 0, 9, "hero:SetAttPhy(100) brute:SetDefPhy(100)", 5007, 8, -8, kPlain},
    {"monster critical below 1000", 0, 0, 9, kCrit2, 999, 1801, -1801, kCritical},
    {"monster not critical at 1000", 0, 0, 9, kCrit2, 1000, 901, -901, kPlain},
    {"player-class victim critical below 1500", 0, 0, 1, kCrit2, 1499, 1802, -1802, kCritical},
    {"player-class victim not critical at 1500", 0, 0, 1, kCrit2, 1500, 901, -901, kPlain},
    {"no critical 30 levels below", 0, 0, 9, kNoCrit, 0, 900, -900, kPlain},
    {"element +60: 127 %", 0, 0, 9, kNoCrit " hero:SetElemType(1) hero:SetElemVal(1, 60)", 0, 1143, -1143, kPlain},
    {"element -60: 72 %", 0, 0, 9, kNoCrit " hero:SetElemType(1) brute:SetElemVal(5, 60)", 0, 648, -648, kPlain},
    {"element +50: 125 %", 0, 0, 9, kNoCrit " hero:SetElemType(1) hero:SetElemVal(1, 50)", 0, 1125, -1125, kPlain},
    {"a pet shows -1 and keeps its HP", 0, 0, 2, kNoCrit, 0, 0, -1, kPlain},
    {"MaxHP 0 never dies", 0, 0, 9, "brute:SetMaxHp(0) hero:SetAttPhy(1100)", 5007, 0, -995, kPlain},
    {"edition 100 ignores defence, low", 100, 0, 9, "hero:SetAttPhy(500) brute:SetDefPhy(10000)", 1000, 476, -476,
     kPlain},
    {"edition 100 ignores defence, high", 100, 0, 9, "hero:SetAttPhy(500) brute:SetDefPhy(10000)", 49999, 524, -524,
     kPlain},
    {"skill slot 0: 150 % x 2.0 + 5 against the skill defence", 0, 1, 9, kSkill " brute:SetDefSkl(5)", 0, 270, -270,
     kPlain},
    {"edition 100 skill: no defence, 5 % spread", 100, 1, 9, kSkill " brute:SetDefSkl(1000)", 5000, 294, -294,
     kPlain},
};

class DuelDamage : public Duel, public ::testing::WithParamInterface<HurtRow> {};

TEST_P(DuelDamage, TheFirstHitHurtsByTheRules) {
    const HurtRow& row = GetParam();
    g_wChannelNum = row.edition;
    m_pBrute->SetTypeB(row.kind);
    Lua(row.lua);
    const uint32_t hp = m_pBrute->m_dwHP;
    plat::ScriptedRandom draws{row.draw};
    plat::ScopedRandom scope(draws);
    Send(m_pHero, XRoleCmd::SKILL, row.skill);
    ASSERT_TRUE(UntilHit(m_pHero, m_pBrute));
    EXPECT_EQ(m_pHero->m_byAct, row.skill ? 10 : 4) << "the chain's first attack, or the skill of slot 0";
    EXPECT_EQ(hp - m_pBrute->m_dwHP, row.loss);
    const XNumEffect* number = LastNumber();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_nValue, row.shown);
    EXPECT_EQ(number->m_byStyle, row.style);
    EXPECT_EQ(m_pBrute->m_byLifeState, 6) << "hit";
    EXPECT_TRUE(m_pBrute->m_byAct == 14 || m_pBrute->m_byAct == 15) << int(m_pBrute->m_byAct);
    EXPECT_EQ(m_pBrute->m_astAct[m_pBrute->m_byAct].m_wHold, row.skill ? 4 : 3) << "the victim's hit-stop";
    EXPECT_TRUE(m_oMap.m_aDead.empty());
    EXPECT_EQ(XSingleton<XComboEffect>::InstancePtr()->m_wComboNum, 1u) << "a hit of the controlled role's effect";
}

INSTANTIATE_TEST_SUITE_P(Rows, DuelDamage, ::testing::ValuesIn(kHurtRows));

}  // namespace

namespace {

using Chain = xtest::Duel;

// The acts a role went through, each change once.
void NoteAct(std::vector<int>& acts, const XRole& role) {
    if (acts.empty() || acts.back() != role.m_byAct) acts.push_back(role.m_byAct);
}

TEST_F(Chain, BreakFramesChainTheAttacksAndHitNextKnocksTheBruteUp) {
    Lua("hero:SetAttPhy(300) brute:SetDefPhy(100) hero:SetCriMul(1)");
    std::vector<int> heroActs, bruteActs;
    float highest = 0;
    const auto note = [&] {
        NoteAct(heroActs, *m_pHero);
        NoteAct(bruteActs, *m_pBrute);
        if (m_pBrute->m_fH > highest) highest = m_pBrute->m_fH;
    };
    // The player keeps asking for the attack, as the pad does while pressed,
    // until the last attack of the chain; its hit brings the fifth.
    TicksUntil([&] {
        note();
        if (m_pHero->m_byAct == 7) return true;
        Send(m_pHero, XRoleCmd::SKILL, 0);
        return false;
    });
    TicksUntil([&] {
        note();
        return bruteActs.size() > 2 && m_pBrute->m_byAct == 0;
    });
    EXPECT_EQ(heroActs, (std::vector<int>{0, 4, 5, 6, 7, 8, 0})) << "the fifth attack through hitnext";
    const std::vector<int> down = {16, 17, 18, 0};
    ASSERT_GE(bruteActs.size(), down.size());
    EXPECT_TRUE(std::equal(down.begin(), down.end(), bruteActs.end() - 4)) << "knocked up, lying, getting up";
    EXPECT_GT(highest, 20.0f) << "the knock-up lifts it against gravity";
    EXPECT_FLOAT_EQ(m_pBrute->m_fH, 0);
    EXPECT_EQ(m_pBrute->m_byLifeState, 0);
    EXPECT_EQ(LuaText("heard[#heard]"), "23:brute");
    EXPECT_EQ(LuaText("#heard"), "5") << "four slashes and the knock-up";
}

TEST_F(Chain, ABruteInSuperArmourLosesHPButKeepsItsSkill) {
    Lua("hero:SetAttPhy(300) brute:SetDefPhy(100) brute:SetFlipX(false)");  // its blast away from the hero
    Send(m_pBrute, XRoleCmd::SKILL, 2);  // slot 1: act 11, armoured on its first frames
    Ticks(1);
    ASSERT_EQ(m_pBrute->m_byAct, 11);
    const uint32_t hp = m_pBrute->m_dwHP;
    Send(m_pHero, XRoleCmd::SKILL, 0);
    ASSERT_TRUE(UntilHit(m_pHero, m_pBrute));
    EXPECT_LT(m_pBrute->m_dwHP, hp);
    EXPECT_EQ(m_pBrute->m_byAct, 11);
    EXPECT_EQ(m_pBrute->m_byLifeState, 5);
}

}  // namespace

namespace {

using Knock = xtest::Duel;

// The shove has no hit-stop: after its one hit it registers its area once
// more before the map gives it back to its pool, and that area leaves the
// pass with it instead of hurting the brute again.
TEST_F(Knock, AShoveHitsOnceAndSlidesTheVictimOverItsHurtActByWholePixels) {
    Lua("XRole:setSKillPosByDir(2, 2) hero:SetMaxMp(100) hero:SetMp(100) hero:SetAttSkl(100) heard = {}");
    const float x = m_pBrute->m_fX;
    Send(m_pHero, XRoleCmd::SKILL, 3);
    ASSERT_TRUE(UntilHit(m_pHero, m_pBrute));
    EXPECT_EQ(m_pHero->m_byAct, 12);
    const uint8_t hurt = m_pBrute->m_byAct;
    ASSERT_TRUE(hurt == 14 || hurt == 15);
    TicksUntil([&] { return m_pBrute->m_byAct != hurt; });
    EXPECT_EQ(Heard(), "23:brute") << "maxHit 1";
    // 30 over the four frames of the hurt act: 7 a frame once the hit-stop
    // is over, pushed along the shove's facing (right).
    const float slid = m_pBrute->m_fX - x;
    EXPECT_GE(slid, 21.0f);
    EXPECT_LE(slid, 28.0f);
    EXPECT_FLOAT_EQ(std::fmod(slid, 7.0f), 0.0f) << slid;
    EXPECT_EQ(m_pBrute->m_stKnock.m_pRow, nullptr) << "the slide is over";
}

TEST_F(Knock, AScriptsHitComesFromTheRightAndTheFramesThrowTheBruteLeft) {
    Lua("hero:SetPosition(600, 300, 0) hero:SetAttPhy(300) hero:SetCriMul(1)");
    XEffect* knock = m_pHero->SpawnEffect(kKnockUp, 255);  // far from the brute, facing right
    ASSERT_NE(knock, nullptr);
    tolua_pushusertype(L, knock, "XEffect");
    lua_setglobal(L, "knock");
    const float x = m_pBrute->m_fX;
    EXPECT_EQ(LuaText("brute:OnHurt(knock)"), "true");
    EXPECT_EQ(m_pBrute->m_byAct, 16) << "knocked up";
    float top = 0;
    TicksUntil([&] {
        top = std::max(top, m_pBrute->m_fH);
        return m_pBrute->m_byAct == 17;
    });
    EXPECT_GT(top, 20.0f);
    // The row pushes along the hit side: from the right, so to the left, 60
    // over its 20 frames.
    const float moved = x - m_pBrute->m_fX;
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 60.0f);
    EXPECT_FLOAT_EQ(std::fmod(moved, 3.0f), 0.0f) << moved;
    TicksUntil([&] { return m_pBrute->m_byAct == 0; });
    EXPECT_EQ(m_pBrute->m_byLifeState, 0) << "up again";
}

}  // namespace

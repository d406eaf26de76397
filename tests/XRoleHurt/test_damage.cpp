// The damage of a hit: the formula of each slot kind and edition, the two
// critical rules, elements, the minimum, and conversions that never wrap.
#include <cmath>
#include <limits>

#include "XRoleHurt/HurtStage.h"

namespace {

using xtest::HurtStage;

class Damage : public HurtStage {
protected:
    // HP lost by one hit with the draws given.
    uint32_t Loss(std::initializer_list<long> draws) {
        const uint32_t before = m_rRole.m_dwHP;
        HurtWith(draws);
        return before - m_rRole.m_dwHP;
    }
    // A victim in its super-armour frame: acts and their draws stay out.
    void Armour() { m_rRole.m_astAct[0].m_byHurtBreak = 1; }
};

struct NormalCase {
    uint32_t att, def;
    long first, second;  // the spread's and the critical's draws, or the critical's and the minimum's
    uint32_t loss;
};

// Edition 0, a monster hit by a normal attack: d x [0.9, 1.1) of what the
// attack has over the defence, else the minimum 1 + r % 10.
TEST_F(Damage, NormalAttackSpreadsTheAttackOverTheDefence) {
    const NormalCase cases[] = {
        {100, 100, 9999, 4, 5},    // equal: 0, so 1-10
        {100, 100, 9999, 9, 10},
        {100, 5000, 9999, 0, 1},   // below the defence: 0 too
        {200, 100, 0, 9999, 90},   // d 100: 90 ...
        {200, 100, 19999, 9999, 109},  // ... to just below 110
    };
    Armour();
    for (const NormalCase& c : cases) {
        Fight(c.att, c.def);
        EXPECT_EQ(Loss({c.first, c.second}), c.loss) << c.att << " vs " << c.def << " " << c.first;
    }
}

TEST_F(Damage, Edition100IgnoresDefenceAndSpreadsFivePercent) {
    g_wChannelNum = 100;
    Armour();
    Fight(500, 10000);
    EXPECT_EQ(Loss({9999, 0}), 475u);
    EXPECT_EQ(Loss({9999, 49999}), 524u);
}

struct CritCase {
    uint8_t kind;
    uint16_t ownerCrit, victimCrit;
    long critDraw;
    uint32_t loss;  // 90 plain, 180 critical (multiplier 2)
    uint32_t draws;
};

// Editions but 100: a player victim's chance clamped to 100-3000, any other
// victim 1000 while the computed chance is positive, none at all otherwise.
TEST_F(Damage, CriticalChanceByVictimKind) {
    const CritCase cases[] = {
        {1, 0, 0, 1499, 180, 2},     // 15 % at equal levels
        {1, 0, 0, 1500, 90, 2},
        {3, 1000, 0, 2999, 180, 2},  // 51500 clamped to 3000
        {3, 1000, 0, 3000, 90, 2},
        {7, 0, 20, 999, 180, 2},     // positive (500): 1000 for monsters
        {7, 0, 20, 1000, 90, 2},
        {7, 0, 29, 999, 180, 2},
        {7, 0, 30, 0, 90, 1},        // 30 below: no critical, no draw
    };
    Armour();
    m_rOwner.m_fCriMul = 2.0f;
    for (const CritCase& c : cases) {
        Fight(200, 100);
        m_rRole.m_byTypeB = c.kind;
        m_rOwner.m_wCritLvl = c.ownerCrit;
        m_rRole.m_wCritLvl = c.victimCrit;
        const uint32_t before = m_rRole.m_dwHP;
        EXPECT_EQ(HurtWith({0, c.critDraw}), c.draws) << int(c.kind) << " " << c.victimCrit;
        EXPECT_EQ(before - m_rRole.m_dwHP, c.loss) << int(c.kind) << " " << c.critDraw;
    }
}

TEST_F(Damage, Edition100CriticalByLevels) {
    g_wChannelNum = 100;
    Armour();
    m_rRole.m_byTypeB = 3;
    Fight(1000, 0);
    m_rOwner.m_byLevel = 5;
    m_rRole.m_byLevel = 5;
    m_rOwner.m_wCritLvl = 30;  // 30 / 10 = 3: 3000
    EXPECT_EQ(Loss({2999, 0}), 1425u);  // 1500 spread from 1425
    EXPECT_EQ(Loss({3000, 0}), 950u);
    // Levels summing to 0: no critical hit and no draw for one.
    m_rOwner.m_byLevel = m_rRole.m_byLevel = 0;
    EXPECT_EQ(HurtWith({0}), 1u);
}

struct ElementCase {
    uint16_t attack, resist;
    uint32_t loss;
};

TEST_F(Damage, ElementsAdjustByTheFloorOfTheDifference) {
    const ElementCase cases[] = {{60, 0, 127}, {0, 60, 72}, {50, 0, 125}, {0, 50, 75}, {3, 0, 101}, {0, 3, 98}};
    Armour();
    m_rOwner.m_byElemType = 2;
    for (const ElementCase& c : cases) {
        Fight(200, 100);  // the draw 10000 makes exactly 100
        m_rOwner.m_awElemVal[2] = c.attack;
        m_rRole.m_awElemVal[6] = c.resist;
        EXPECT_EQ(Loss({10000, 9999}), c.loss) << c.attack << " vs " << c.resist;
    }
}

TEST_F(Damage, SkillSlotsTakeTheLevelRowAndThePercent) {
    Armour();
    m_rOwner.m_byTypeB = 3;
    m_rOwner.m_dwAttSkl = 1000;
    m_rRole.m_dwHP = m_rRole.m_dwMaxHP = 100000;
    m_oEffect.m_bySkillSlot = 1;
    m_rOwner.m_astSkill[1].m_byLevel = 2;
    SklLvl(52, 20000, 100);  // base 50 + level 2: x2, +100
    g_wChannelNum = 100;
    // 1000 x (1.5 x 2) + 100 = 3100, spread from 2945.
    EXPECT_EQ(Loss({9999, 0}), 2945u);
    // A monster owner takes no level row: 1500.
    m_rOwner.m_byTypeB = 7;
    EXPECT_EQ(Loss({9999, 0}), 1425u);
    // Level 0 deals nothing but the minimum.
    m_rOwner.m_astSkill[1].m_byLevel = 0;
    EXPECT_EQ(Loss({9999, 4}), 5u);
}

TEST_F(Damage, SlotsAboveSevenDealNothing) {
    Armour();
    Fight(1000, 0);
    m_rOwner.m_dwAttSkl = 1000;
    m_oEffect.m_bySkillSlot = 8;
    m_rOwner.m_byLifeState = 5;
    EXPECT_EQ(Loss({9999, 6}), 7u);
}

TEST_F(Damage, RideSkillLogsItsMultiplier) {
    g_wChannelNum = 100;
    Armour();
    Table(XTableFile::stRideSkill, std::vector<std::string>(10, "WORD"), {{3, {0, 0, 1000, 500, 0, 0, 0, 0, 0, 0}}});
    m_rOwner.m_wRideID = 1;
    m_rOwner.m_wRideSkillID = 3;
    m_rOwner.m_byRideGrade = 2;
    m_rOwner.m_byRideLevel = 1;
    m_rOwner.m_byRideSkillFrames = 10;
    m_rOwner.m_dwAttSkl = 1000;
    m_rRole.m_dwHP = m_rRole.m_dwMaxHP = 100000;
    m_oEffect.m_bySkillSlot = 7;
    // 2 x 2 x 500 x 0.001 + 1 x 1000 x 0.0001 / 10 = 2.01: 2010, spread from 1909.
    EXPECT_EQ(Loss({9999, 0}), 1909u);
    EXPECT_TRUE(m_log.contains("【XRole::OnHurt】坐骑攻击倍数 : 2.010000"));
    // The top level and factor: 256 x 256 x 65535 does not fit 31 bits.
    Table(XTableFile::stRideSkill, std::vector<std::string>(10, "WORD"), {{3, {0, 0, 0, 65535, 0, 0, 0, 0, 0, 0}}});
    m_rOwner.m_byRideLevel = 255;
    m_rOwner.m_dwAttSkl = 1;
    m_rRole.m_dwHP = 100000000;
    EXPECT_NEAR(double(Loss({9999, 0})), 0.95 * 65536 * 65535 * 0.001, 2.0);
}

// Ranges of large differences in 64 bits; float-to-integer conversions
// saturate and a damage that is not a number takes the minimum.
TEST_F(Damage, LargeValuesNeitherWrapNorOverflow) {
    Armour();
    const uint32_t huge = std::numeric_limits<uint32_t>::max();
    Fight(huge, 0, huge);
    const double d = double(huge);
    EXPECT_NEAR(double(Loss({0, 9999})), 0.9 * d, d * 1e-6);
    g_wChannelNum = 100;
    m_rRole.m_dwHP = huge;
    EXPECT_NEAR(double(Loss({9999, 0})), 0.95 * d, d * 1e-6);
    // 1.5 x the largest attack: saturated before the spread.
    m_rRole.m_dwHP = huge;
    m_rOwner.m_dwAttSkl = huge;
    m_oEffect.m_bySkillSlot = 1;
    EXPECT_NEAR(double(Loss({9999, 0})), 0.95 * d, d * 1e-6);
}

TEST_F(Damage, ADamageThatIsNoNumberTakesTheMinimum) {
    Armour();
    Fight(200, 100, 1000);
    m_rOwner.m_fCriMul = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Loss({0, 0, 3}), 4u);  // 90 x NaN on a critical draw 0
}

}  // namespace

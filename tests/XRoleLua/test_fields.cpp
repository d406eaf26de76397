// The accessors of the role class from Lua: each setter read back through its
// getter, the clamps of HP and MP, the number rule, the slot, index and
// direction bounds, and the critical-rate no-ops.
#include "RoleLuaStage.h"

namespace {

struct Case {
    const char* script;  // run first
    const char* getter;  // then returned
    double value;
};

// Rows of one table run on the same role, one after the other, so a value set by one row is still
// there for the next. That is why the clamp rows set their own maximum first.
class RoleFields : public xtest::RoleLuaStage {
protected:
    // The size is taken from the array, so rows can be added without a count to keep in step.
    template <size_t N>
    void Expect(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.script) + " / " + c.getter);
            RunLua(c.script);
            EXPECT_EQ(Number(c.getter), c.value);
        }
    }
};

TEST_F(RoleFields, EachSetterIsReadBackByItsGetterUnderTheNumberRule) {
    // A number first loses its fraction and is held between 0 and 4294967295, then is cut to the
    // field's width. So -5 and NaN give 0, 4294967296 gives 4294967295, and 300 in a byte gives
    // 300 - 256 = 44. The float fields skip this: 0.1 comes back as the nearest float, hence
    // double(0.1f).
    const Case cases[] = {
        {"role:SetLevel(300)", "role:GetLevel()", 44},
        {"role:SetLevel(-5)", "role:GetLevel()", 0},
        {"role:SetLevel(7.9)", "role:GetLevel()", 7},
        {"role:SetLevel(0/0)", "role:GetLevel()", 0},
        {"role:SetAttPhy(4294967296)", "role:GetAttPhy()", 4294967295.0},
        {"role:SetDefPhy(12)", "role:GetDefPhy()", 12},
        {"role:SetAttSkl(13)", "role:GetAttSkl()", 13},
        {"role:SetDefSkl(14)", "role:GetDefSkl()", 14},
        {"role:SetCriMul(0.1)", "role:GetCriMul()", double(0.1f)},
        {"role:SetCritLvl(70000)", "role:GetCritLvl()", 70000 - 65536},
        {"role:SetReMp(65536)", "role:GetReMp()", 0},
        {"role:SetSpdScale(150)", "role:GetSpdScale()", 150},
        {"role:SetFightNum(4000000000)", "role:GetFightNum()", 4000000000.0},
        {"role:SetReviveCount(300)", "role:GetReviveCount()", 44},
        {"role:SetTypeA(300)", "role:GetTypeA()", 44},
        {"role:SetTypeB(7)", "role:GetTypeB()", 7},
        {"role:SetTypeC(-1)", "role:GetTypeC()", 0},
        {"role:SetPosition(1.5, 2.25, 3)", "role:GetPosX()", 1.5},
        {"role:SetPosition(1.5, 2.25, 3)", "role:GetPosY()", 2.25},
        {"role:SetAI(300, false)", "role:GetAIID()", 300},
        {"role:SetAI(65536 + 12, false)", "role:GetAIID()", 12},
        // HP and MP never pass their maxima; lowering a maximum pulls them down.
        {"role:SetMaxHp(500) role:SetHp(1e9)", "role:GetHp()", 500},
        {"role:SetMaxHp(500) role:SetHp(500) role:SetMaxHp(100)", "role:GetHp()", 100},
        {"role:SetMaxHp(100)", "role:GetMaxHp()", 100},
        {"role:SetMaxHp(500) role:SetHp(-5)", "role:GetHp()", 0},
        {"role:SetMaxMp(80) role:SetMp(90)", "role:GetMp()", 80},
        {"role:SetMaxMp(80) role:SetMp(80) role:SetMaxMp(10)", "role:GetMp()", 10},
        {"role:SetMaxMp(10)", "role:GetMaxMp()", 10},
        // SP and MaxSP are not clamped either way.
        {"role:SetMaxSP(3) role:SetSP(9)", "role:GetSP()", 9},
        {"role:SetSP(9) role:SetMaxSP(3)", "role:GetMaxSP()", 3},
    };
    Expect(cases);
}

TEST_F(RoleFields, SlotsIndexesAndDirectionsOutOfRangeAreIgnoredOrGiveTheirNeutral) {
    // Written straight into the field, as the class has no setter for the timer.
    m_rRole.m_astSkill[3].m_wCD = 1500;
    // Index 7 is the last one accepted. At 8 a write is dropped, and a read gives 0 for a skill
    // slot but 255 for a direction.
    const Case cases[] = {
        {"role:SetSkillLvl(7, 3)", "role:GetSkillLvl(7)", 3},
        {"role:SetSkillLvl(8, 3)", "role:GetSkillLvl(8)", 0},
        {"role:SetSkillLvl(-1, 4)", "role:GetSkillLvl(0)", 4},  // a negative number is 0
        {"", "role:GetCDTimer(3)", 1500},
        {"", "role:GetCDTimer(8)", 0},
        {"XRole:setSKillPosByDir(7, 2)", "XRole:GetSKillPosByDir(7)", 2},
        {"XRole:setSKillPosByDir(8, 1)", "XRole:GetSKillPosByDir(8)", 255},
        {"", "XRole:GetSKillPosByDir(0)", 255},
        {"role:SetCritRate(50)", "role:GetCritRate()", 0},
        {"role:SetCritRateCoefficient(50)", "role:GetCritRateCoefficient()", 0},
        {"role:SetCritRateMax(50)", "role:GetCritRateMax()", 0},
        {"role:SetCritRateMin(50)", "role:GetCritRateMin()", 0},
    };
    Expect(cases);
    // Goes through the whole tables to show that the writes to 8 did not land in a neighbour. Slot
    // 0 has level 4 from the index -1, slot 7 has 3, and the others keep their starting 1.
    for (int slot = 0; slot < XRole::kSlots; ++slot) {
        EXPECT_EQ(m_rRole.m_astSkill[slot].m_byLevel, slot == 7 ? 3 : slot == 0 ? 4 : 1) << slot;
        EXPECT_EQ(XRole::m_obySkillUse[slot], slot == 7 ? 2 : 255) << slot;
    }
}

// The fields with no getter, and the element bounds.
TEST_F(RoleFields, TheSetOnlyFieldsAndTheElementBounds) {
    // The order matters for the element type: 8 is set first, so the ignored 9 must leave it
    // standing. 70000 is cut to 16 bits, which gives 4464.
    RunLua("role:SetCamp(1) role:SetRoleScale(0.1) role:SetBornActID(300) role:SetPetFramePer(2.5)"
           " role:SetElemType(8) role:SetElemVal(8, 70000) role:SetElemType(9) role:SetElemVal(9, 1)"
           " role:SetElemVal(-1, 2)");  // a negative index is 0
    EXPECT_EQ(m_rRole.m_byCamp, 1);
    EXPECT_EQ(m_rRole.m_fRoleScale, 0.1f);
    EXPECT_EQ(m_rRole.m_byBornAct, 44);
    EXPECT_EQ(m_rRole.m_fPetFramePer, 2.5f);
    EXPECT_EQ(m_rRole.m_byElemType, 8) << "9 is ignored";
    EXPECT_EQ(m_rRole.m_awElemVal[8], 70000 - 65536);
    EXPECT_EQ(m_rRole.m_awElemVal[0], 2);
    // Neither the refused index 9 nor the negative one may have touched the elements in between.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(m_rRole.m_awElemVal[i], 0) << i;
}

}  // namespace

// The role's attribute setters and switches in Lua: clamps, ignored slots and
// indexes, the number conversion, the statics and the argument errors.
#include "RoleStage.h"

namespace {

// Hands a role to Lua under the name "role", runs short scripts on it and compares the C++ fields
// afterwards. RunLua is for scripts that must succeed, LuaError for those whose message is
// examined. Some calls write static members that belong to no single role, even when a script
// makes them through one.
class RoleLua : public xtest::RoleStage {
protected:
    RoleLua() { Give("role", &m_rRole); }

    XRole& m_rRole = m_aoRoles[0];
};

TEST_F(RoleLua, HPAndMPAreClampedToTheirMaxima) {
    // The maxima come first because SetHp and SetMp clamp against the maximum of the moment: 1e9
    // becomes 500 and 90 becomes 80.
    RunLua("role:SetMaxHp(500) role:SetHp(1e9) role:SetMaxMp(80) role:SetMp(90)");
    EXPECT_EQ(m_rRole.m_dwHP, 500u);
    EXPECT_EQ(m_rRole.m_dwMP, 80u);
    // Lowering a maximum pulls the current value down with it, from 500 to 100 and from 80 to 10.
    RunLua("role:SetMaxHp(100) role:SetMaxMp(10)");
    EXPECT_EQ(m_rRole.m_dwHP, 100u);
    EXPECT_EQ(m_rRole.m_dwMaxHP, 100u);
    EXPECT_EQ(m_rRole.m_dwMP, 10u);
    RunLua("role:SetHp(-5)");
    EXPECT_EQ(m_rRole.m_dwHP, 0u) << "negative gives 0";
}

TEST_F(RoleLua, EachSetterStoresItsField) {
    // Some values are wider than their field and keep only the low bits: 300 - 256 = 44 for the
    // level and 70000 - 65536 = 4464 for the critical level. The fight number 4000000000 fits 32
    // bits only when unsigned, so a conversion through a signed int would spoil it. Skill slot 7
    // and element 8 are the last valid indexes.
    RunLua("role:SetCamp(1) role:SetLevel(300) role:SetAttPhy(11) role:SetDefPhy(12) role:SetAttSkl(13)"
           " role:SetDefSkl(14) role:SetCriMul(1.5) role:SetCritLvl(70000) role:SetReMp(7) role:SetSpdScale(150)"
           " role:SetFightNum(4000000000) role:SetPosition(1.5, 2.5, 3.5) role:SetRoleScale(0.5)"
           " role:SetBornActID(10) role:SetPetFramePer(2) role:SetSP(5) role:SetMaxSP(9) role:SetReviveCount(2)"
           " role:SetElemType(8) role:SetElemVal(8, 40) role:SetSkillLvl(7, 3) role:SetFlipX(true)");
    EXPECT_EQ(m_rRole.m_byCamp, 1);
    EXPECT_EQ(m_rRole.m_byLevel, 44) << "300 cut to a byte";
    EXPECT_EQ(m_rRole.m_dwAttPhy, 11u);
    EXPECT_EQ(m_rRole.m_dwDefPhy, 12u);
    EXPECT_EQ(m_rRole.m_dwAttSkl, 13u);
    EXPECT_EQ(m_rRole.m_dwDefSkl, 14u);
    EXPECT_FLOAT_EQ(m_rRole.m_fCriMul, 1.5f);
    EXPECT_EQ(m_rRole.m_wCritLvl, 70000 - 65536);
    EXPECT_EQ(m_rRole.m_wReMp, 7);
    EXPECT_EQ(m_rRole.m_wSpdScale, 150);
    EXPECT_EQ(m_rRole.m_dwFightNum, 4000000000u);
    EXPECT_FLOAT_EQ(m_rRole.m_fX, 1.5f);
    EXPECT_FLOAT_EQ(m_rRole.m_fY, 2.5f);
    EXPECT_FLOAT_EQ(m_rRole.m_fH, 3.5f);
    EXPECT_FLOAT_EQ(m_rRole.m_fRoleScale, 0.5f);
    EXPECT_EQ(m_rRole.m_byBornAct, 10);
    EXPECT_FLOAT_EQ(m_rRole.m_fPetFramePer, 2.0f);
    EXPECT_EQ(m_rRole.m_wSP, 5);
    EXPECT_EQ(m_rRole.m_wMaxSP, 9);
    EXPECT_EQ(m_rRole.m_byReviveCount, 2);
    EXPECT_EQ(m_rRole.m_byElemType, 8);
    EXPECT_EQ(m_rRole.m_awElemVal[8], 40);
    EXPECT_EQ(m_rRole.m_astSkill[7].m_byLevel, 3);
    EXPECT_EQ(m_rRole.m_byFlip, 1);
}

TEST_F(RoleLua, OutOfRangeSlotsIndexesAndKindsChangeNothing) {
    // Each index is one past the last valid one: skill slot 8, element 9, direction 8 and elf slot
    // 3. The four critical-rate calls have no field to compare and only have to run without an
    // error.
    RunLua("role:SetSkillLvl(8, 3) role:SetElemType(9) role:SetElemVal(9, 1) XRole:setSKillPosByDir(8, 1)"
           " role:SetCritRate(50) role:SetCritRateCoefficient(1) role:SetCritRateMax(1) role:SetCritRateMin(1)"
           " role:SetRoleElf(3, role)");
    // Skills start at level 1, so a stray write of 3 would show in one of them.
    for (const XRole::tagSkill& skill : m_rRole.m_astSkill) EXPECT_EQ(skill.m_byLevel, 1);
    EXPECT_EQ(m_rRole.m_byElemType, 0);
    for (uint16_t value : m_rRole.m_awElemVal) EXPECT_EQ(value, 0);
    for (uint8_t slot : XRole::m_obySkillUse) EXPECT_EQ(slot, 0xFF);
    EXPECT_EQ(m_rRole.m_apElf[0], nullptr);
    EXPECT_EQ(m_rRole.m_apElf[1], nullptr);
}

TEST_F(RoleLua, TheStaticsAndSwitches) {
    // AIEnabled is called on a role but writes the static switch, which holds 0 for off and 255
    // for on.
    RunLua("XRole:setSKillPosByDir(2, 3) XRole:SetDeadAlphaOffSet(9) role:AIEnabled(false)");
    EXPECT_EQ(XRole::m_obySkillUse[2], 3);
    EXPECT_EQ(XRole::m_byDeadAlphaOffSet, 9);
    EXPECT_EQ(XRole::m_obyAIEnabled, 0);
    RunLua("role:AIEnabled(true) role:UsePlayerAI()");
    EXPECT_EQ(XRole::m_obyAIEnabled, 255);
    EXPECT_EQ(m_rRole.m_byPAIStep, 1);
    // Filled by hand first, so that the zeros and the null below can only come from ResetPAI.
    m_rRole.m_pAITarget = &m_aoRoles[1];
    m_rRole.m_byPAIFlee = 255;
    RunLua("role:ResetPAI()");
    EXPECT_EQ(m_rRole.m_byPAIStep, 0);
    EXPECT_EQ(m_rRole.m_byPAIFlee, 0);
    EXPECT_EQ(m_rRole.m_pAITarget, nullptr);
}

TEST_F(RoleLua, APetTargetingItsOwnerTakesTheOwnersSlotOfItsAppearance) {
    XRole& owner = m_aoRoles[1];
    Give("owner", &owner);
    // With m_byTypeB at 2, m_byTypeC picks the owner's slot: 3 fills m_apElf[1] and 1 fills
    // m_apElf[0].
    m_rRole.m_byTypeB = 2;
    m_rRole.m_byTypeC = 3;
    RunLua("role:SetAITarget(owner)");
    EXPECT_EQ(owner.m_apElf[1], &m_rRole);
    EXPECT_EQ(m_rRole.m_pAITarget, &owner);
    RunLua("role:SetAITarget(nil)");
    EXPECT_EQ(m_rRole.m_pAITarget, nullptr);
    EXPECT_EQ(owner.m_apElf[1], &m_rRole) << "nil changes no slot";
    m_rRole.m_byTypeC = 1;
    // SetRoleElf counts slots from 1, so slot 2 with nil empties m_apElf[1] and leaves the slot
    // just filled alone.
    RunLua("role:SetAITarget(owner) owner:SetRoleElf(2, nil)");
    EXPECT_EQ(owner.m_apElf[0], &m_rRole);
    EXPECT_EQ(owner.m_apElf[1], nullptr);
}

TEST_F(RoleLua, FacingLeftIsRefusedOnAnEndlessZone) {
    m_oMap.m_nZone = 11;
    // The map is set directly, without joining its list, and taken back at the end so that the
    // role does not go into teardown pointing at it. Without the endless zone the same script sets
    // the flip to 1.
    m_rRole.m_pMap = &m_oMap;
    RunLua("role:SetFlipX(true)");
    EXPECT_EQ(m_rRole.m_byFlip, 0);
    m_rRole.m_pMap = nullptr;
}

TEST_F(RoleLua, TheNameComesAsTheBytesOfTheString) {
    // Lua turns each \0 into a zero byte, so the string is 'a', 0, 'b', 0, 'c'. Read as
    // little-endian 16-bit units this is "ab"; the odd last byte must be dropped and the name must
    // end right after the second unit.
    RunLua("role:SetRoleNameByUnicode('a\\0b\\0c')");  // five bytes: two units, half of a third
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m_rRole.m_szName)), u"ab");
}

TEST_F(RoleLua, WrongArgumentsRaiseTheBindingsErrors) {
    // Three kinds of misuse: an argument of the wrong type, a nil in place of the role because of
    // the dot call, and one argument too few. For the nil only the function's name is looked for
    // in the message.
    EXPECT_NE(LuaError("role:SetHp('x')").find("error in function 'SetHp'."), std::string::npos);
    EXPECT_NE(LuaError("XRole.SetLevel(nil, 3)").find("SetLevel"), std::string::npos);
    EXPECT_NE(LuaError("role:SetPosition(1, 2)").find("error in function 'SetPosition'."), std::string::npos);
}

}  // namespace

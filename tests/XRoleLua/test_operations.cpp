// The role class's operations from Lua: each reaches the role's own
// operation with its arguments cut to their widths, the defaults of Wait and
// SetAI, the names both ways, the pet slots, the endless zone's facing, the
// auto-battle switch and the combo counter.
#include <functional>
#include <set>

#include "RoleLuaStage.h"
#include "XNumEffect/XComboEffect.h"

namespace {

// The same 7 is written out as the row number in the text of NameTable; the two have to agree for
// role 1 to have a name.
constexpr uint16_t kNameID = 7;

class RoleOps : public xtest::RoleLuaStage {
protected:
    // Role 1, named by SvrLang row 7 and walking at 100, runs at 200; act n
    // plays animation 100 + n. AI row 5. The role stands on the town map.
    RoleOps() {
        // Role 2 names row 99, which SvrLang does not have; the name test relies on that.
        RoleTable({{1, {{0, kNameID}, {5, 100}, {7, 200}}}, {2, {{0, 99}}}});
        std::string xml = "<R><Role id=\"1\">";
        // Adds each animation together with the act that plays it, so act 3 has animation 103 and
        // no act points at an animation that was not added.
        for (int act = 0; act < XRole::kActs; ++act) {
            m_oAnis.Add(uint16_t(100 + act), 2);
            xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(100 + act) + "\"/>";
        }
        RoleXml(xml + "</Role></R>");
        NameTable();
        // Thirteen column types for the thirteen values of the row; a change to one list needs the
        // same change in the other.
        const std::vector<std::string> ai = {"BYTE", "WORD", "BYTE", "BYTE", "BYTE", "WORD", "WORD",
                                             "WORD", "WORD", "BYTE", "BYTE", "BYTE", "BYTE"};
        Load(XTableFile::stTblAI, Source(ai, {{5, {0, 0, 2, 3, 40, 0, 0, 0, 0, 0, 0, 0, 0}}}));
        // Comes after the tables are loaded, so that the role finds its row and its acts.
        m_rRole.SetRoleID(1);
        m_rRole.m_pMap = &m_oMap;
    }
    ~RoleOps() override {
        m_rRole.m_pMap = nullptr;
        // The combo counter is one object for the whole process and outlives the fixture, so what
        // a test changed in it is put back here.
        XComboEffect::Instance()->m_wComboTime = 5000;
        XComboEffect::Instance()->m_wComboMax = 0;
    }

    // SvrLang.xls, a wide table, with row 7.
    static void NameTable() {
        std::string table, error;
        // A fatal assertion returns from the function it is in and needs one that returns void. A
        // constructor cannot hold it, so the table is built in this function, and a failure here
        // leaves the constructor running on.
        ASSERT_TRUE(xtable::writeTable(u8"DTD\tSTRING\nNAM\tszText\nRAN\t[0,0]\n7\t名字\n", {true, false}, table,
                                       error))
            << error;
        ASSERT_EQ(1, XTableFile::stSvrLang.LoadTableFromMemory(table.data(), table.size()));
    }
    static std::set<XEffect*> EffectsInUse() {
        std::set<XEffect*> effects;
        XEffect::ForEachInUse([&](XEffect* effect) { effects.insert(effect); });
        return effects;
    }
};

// One script and what it leaves on the role, for the operations alike.
TEST_F(RoleOps, EachOperationReachesTheRoleWithItsArgumentsCut) {
    struct Case {
        const char* script;
        std::function<bool(XRole&)> holds;
    };
    // The rows run in order on one role and build on each other. The second returns it to role 1,
    // the one with acts in the XML; Revive takes up the role that Dead left, and
    // DelRoleEquipEffect removes what the row before attached. Arguments are cut to their widths:
    // 65536 + 300 becomes 300, 258 becomes 2, 256 + 3 becomes 3, and 40.9 becomes 40. A row
    // inserted in the middle can change the start of the later ones.
    const Case cases[] = {
        {"role:SetRoleID(2)", [](XRole& r) { return r.m_wRoleID == 2 && r.m_pRoleT; }},
        {"role:SetRoleID(65536 + 1)", [](XRole& r) { return r.m_wRoleID == 1; }},
        {"role:MoveTo(65536 + 300, 40.9, false)",
         [](XRole& r) { return r.m_fToX == 300 && r.m_fToY == 40 && r.m_byMoving && r.m_byMoveMode == 1; }},
        {"role:Wait(true) role:UseSklAfterRunTo(300, 40, 258)",
         [](XRole& r) { return r.m_bySkillAfterRun == 2 && r.m_fToX == 300 && r.m_byMoveMode == 2; }},
        {"role:Wait(true) role:ChangeAct(256 + 3)", [](XRole& r) { return r.m_byAct == 3; }},
        {"role:SetMaxHp(10) role:SetHp(10) role:Dead()", [](XRole& r) { return r.m_byLifeState == 6 && !r.m_dwHP; }},
        {"role:Revive()", [](XRole& r) { return r.m_byLifeState == 7 && r.m_byAct == 17; }},
        {"role:Disappear()", [](XRole& r) { return r.m_byLifeState == 8; }},
        {"role:OnLevelUp()", [](XRole& r) { return (r.m_byFlags & XRole::FLAG_LEVELUP) != 0; }},
        {"role:SetEnableSee(256)", [](XRole& r) { return r.m_byEnableSee == 0; }},
        {"role:SetEffectId(65536 + 30)", [](XRole& r) { return r.m_pRoleEffect && r.m_pRoleEffect->m_stAni.m_wAniID == 30; }},
        {"role:SetEquipEffectId(65536 + 31)", [](XRole& r) { return r.m_pEquipEffect && r.m_wEquipEffectID == 31; }},
        {"role:DelRoleEquipEffect()",
         [](XRole& r) { return !r.m_pEquipEffect && r.m_wEquipEffectID == XRole::kNone; }},
        {"role:Wait(true) role:SetBornActID(11) role:PlayBornSkill()",
         [](XRole& r) { return r.m_byPendingSkill == 2 && r.m_bySkipSearch == 255; }},
        {"role:SetAI(5)", [](XRole& r) { return r.m_wAIID == 5 && r.m_pAIData; }},
        {"role:SetEffectId(65535)", [](XRole& r) { return !r.m_pRoleEffect; }},
        {"role:Release()", [](XRole& r) { return r.m_byActSet == 0 && !r.m_qwActRefs; }},
        {"role:LoadAction(1)", [](XRole& r) { return r.m_byActSet == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunLua(c.script);
        EXPECT_TRUE(c.holds(m_rRole));
    }
}

TEST_F(RoleOps, TheResultsComeBackAsLuaValues) {
    EXPECT_TRUE(Boolean("role:LoadAction(1)"));
    EXPECT_FALSE(Boolean("role:LoadAction(7)")) << "no such set";
    EXPECT_TRUE(Boolean("role:ChangeAct(2)"));
    EXPECT_FALSE(Boolean("role:ChangeAct(2)")) << "already playing";
    // Checks just that a boolean comes back for act 40, whichever it is.
    EXPECT_EQ(Bytes("type(role:ChangeAct(40))"), "boolean");
    EXPECT_EQ(Number("role:GetRoleId()"), 1);
    // Both the map and the role's own record of its kind are set. The last check changes the
    // role's record alone and gets 0 while the map still holds 12.5, so it is the role's record
    // that decides.
    m_oMap.m_nType = XMap::TYPE_IZ;
    m_rRole.m_byMapKind = XMap::TYPE_IZ;
    m_oMap.m_fPassTick = 12.5f;
    EXPECT_EQ(Number("role:GetIZFinishTick()"), 12.5);
    m_rRole.m_byMapKind = XMap::TYPE_TOWN;
    EXPECT_EQ(Number("role:GetIZFinishTick()"), 0) << "a town has no finish";
}

TEST_F(RoleOps, WaitDefaultsToUnforcedAndSetAIToLoadingTheRow) {
    m_rRole.m_byLifeState = 5;  // in a skill act
    RunLua("role:Wait()");
    EXPECT_EQ(m_rRole.m_byLifeState, 5) << "an unforced wait leaves a skill be";
    RunLua("role:Wait(true)");
    EXPECT_EQ(m_rRole.m_byLifeState, 0);
    // Without loading, the ID is stored and the data stays null. This has to come before the
    // default call, after which the pointer is set.
    RunLua("role:SetAI(5, false)");
    EXPECT_EQ(m_rRole.m_wAIID, 5);
    EXPECT_EQ(m_rRole.m_pAIData, nullptr);
    RunLua("role:SetAI(5)");
    EXPECT_NE(m_rRole.m_pAIData, nullptr);
}

TEST_F(RoleOps, ARoleEffectIsSpawnedWithTheRoleAsOwner) {
    // The call returns nothing to find the effect by, so the effects in use are compared before
    // and after it.
    const std::set<XEffect*> before = EffectsInUse();
    RunLua("role:SetRoleEffect(65536 + 40)");
    XEffect* made = nullptr;
    for (XEffect* effect : EffectsInUse())
        if (!before.count(effect)) made = effect;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_wEffectID, 40);
    EXPECT_EQ(made->m_pOwner, &m_rRole);
    EXPECT_EQ(made->m_bySkillSlot, 255) << "the normal attack's slot byte";
    RunLua("role:Release()");
    made->Cleanup();
    // The same set as at the start shows that the call took no second effect and that this one
    // went back to its pool.
    EXPECT_EQ(EffectsInUse(), before);
}

TEST_F(RoleOps, TheTableNameIsItsUtf16UnitsWithBothZeroBytes) {
    const std::string name = Bytes("role:GetRoleName()");
    // The units 0x540D and 0x5B57 come low byte first, followed by a zero unit. The length 6 is
    // given because a plain literal would end at its first zero byte.
    EXPECT_EQ(name, std::string("\x0d\x54\x57\x5b\0\0", 6)) << "名字";
    RunLua("role:SetRoleID(2)");
    EXPECT_EQ(Bytes("role:GetRoleName()"), "<nil>") << "SvrLang has no row 99";
    // The role table has rows 1 and 2, so the lookup already fails at the role itself.
    RunLua("role:SetRoleID(3)");
    EXPECT_EQ(Bytes("role:GetRoleName()"), "<nil>") << "no role row";
}

// The UTF-16 name is read within the string's own bytes: an odd last byte
// is half a unit and left out, a zero unit ends the name early.
TEST_F(RoleOps, TheUnicodeNameIsReadWithinTheStringsBytes) {
    struct Case {
        const char* text;
        std::u16string name;
    };
    // The doubled backslash leaves the escape to Lua, which makes the zero bytes. The second
    // string has five bytes: two whole units and a lone 'c', which is dropped. In the third the
    // second unit is zero, so the name ends after 'a'.
    const Case cases[] = {
        {"'a\\0b\\0'", u"ab"},
        {"'a\\0b\\0c'", u"ab"},
        {"'a\\0\\0\\0c\\0'", u"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the buffer so that letters from the previous row cannot complete or lengthen this
        // one.
        std::memset(m_rRole.m_szName, 0, sizeof m_rRole.m_szName);
        RunLua(std::string("role:SetRoleNameByUnicode(") + c.text + ")");
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m_rRole.m_szName)), c.name);
    }
}

TEST_F(RoleOps, TheNamePlateComesAsAnXHeadEffect) {
    // There is no plate until a name is set; the getter then gives nil and not an empty object.
    EXPECT_EQ(Bytes("tostring(role:GetRoleHeadEffect())"), "nil");
    RunLua("role:SetRoleName('abc')");
    ASSERT_NE(m_rRole.m_pHeadEffect, nullptr);
    EXPECT_EQ(Bytes("tolua.type(role:GetRoleHeadEffect())"), "XHeadEffect");
    lua_settop(L, 0);
    RunLua("plate = role:GetRoleHeadEffect()");
    lua_getglobal(L, "plate");
    // Lua has to hold the role's own plate, at the same address, and not a copy.
    EXPECT_EQ(tolua_tousertype(L, -1, nullptr), static_cast<void*>(m_rRole.m_pHeadEffect));
    lua_settop(L, 0);
}

TEST_F(RoleOps, APetTargetingItsOwnerTakesTheSlotOfItsTypeC) {
    struct Case {
        uint8_t kind, look;
        int slot;  // -1: none
    };
    // For kind 2, look 1 takes slot 0 and the looks 3 and 0 take slot 1. Kind 7 gets the target
    // but no slot.
    const Case cases[] = {{2, 1, 0}, {2, 3, 1}, {2, 0, 1}, {7, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << int(c.look));
        // Both slots are emptied, so a pet registered in the previous turn does not count for this
        // one.
        m_rOther.m_apElf[0] = m_rOther.m_apElf[1] = nullptr;
        m_rRole.m_byTypeB = c.kind;
        m_rRole.m_byTypeC = c.look;
        RunLua("role:SetAITarget(other)");
        EXPECT_EQ(m_rRole.m_pAITarget, &m_rOther);
        for (int slot = 0; slot < 2; ++slot)
            EXPECT_EQ(m_rOther.m_apElf[slot], slot == c.slot ? &m_rRole : nullptr) << slot;
    }
    RunLua("role:SetAITarget(nil)");
    EXPECT_EQ(m_rRole.m_pAITarget, nullptr);
}

TEST_F(RoleOps, AnEndlessZoneKeepsEveryoneFacingRight) {
    struct Case {
        int zone;
        const char* flag;
        uint8_t flip;
    };
    // Zone 11 turns a true flag into 0, while zones -1 and 10 take the flag as given.
    const Case cases[] = {{-1, "true", 1}, {-1, "false", 0}, {11, "true", 0}, {11, "false", 0}, {10, "true", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.flag);
        m_oMap.m_nZone = c.zone;
        // 7 is neither result, so a call that left the facing alone would be noticed.
        m_rRole.m_byFlip = 7;
        RunLua(std::string("role:SetFlipX(") + c.flag + ")");
        EXPECT_EQ(m_rRole.m_byFlip, c.flip);
    }
}

// The auto-battle goes off and a living role stands at once, even from a
// move to a point; a dead one gets no command.
TEST_F(RoleOps, ResetPAIStopsTheAutoBattleAndALivingRole) {
    struct Case {
        uint32_t hp;
        uint8_t state;
    };
    // With 10 HP the role goes from state 2 to 0. With 0 HP it stays in state 2, though the
    // auto-battle fields are cleared all the same.
    for (const Case& c : {Case{10, 0}, Case{0, 2}}) {
        SCOPED_TRACE(c.hp);
        RunLua("role:UsePlayerAI()");
        EXPECT_EQ(m_rRole.m_byPAIStep, 1);
        m_rRole.m_dwMaxHP = 10;
        m_rRole.m_dwHP = c.hp;
        // These are set after UsePlayerAI, so the zeros and the null below must come from
        // ResetPAI.
        m_rRole.m_byPAIFlee = 255;
        m_rRole.m_pAITarget = &m_rOther;
        m_rRole.m_byLifeState = 2;
        RunLua("role:ResetPAI()");
        EXPECT_EQ(m_rRole.m_byPAIStep, 0);
        EXPECT_EQ(m_rRole.m_byPAIFlee, 0);
        EXPECT_EQ(m_rRole.m_pAITarget, nullptr);
        EXPECT_EQ(m_rRole.m_byLifeState, c.state);
    }
}

TEST_F(RoleOps, AIEnabledSwitchesEveryRolesAIWhicheverRoleItIsCalledOn) {
    // The switch is static: turned off through one role and on through the other, it is the same
    // byte, 0 for off and 255 for on.
    RunLua("other:AIEnabled(false)");
    EXPECT_EQ(XRole::m_obyAIEnabled, 0);
    RunLua("role:AIEnabled(true)");
    EXPECT_EQ(XRole::m_obyAIEnabled, 255);
}

TEST_F(RoleOps, TheComboCounterIsReachedThroughAnyRole) {
    XComboEffect::Instance()->m_wComboMax = 9;
    EXPECT_EQ(Number("role:GetComboMaxNum()"), 9);
    // The time is cut to 16 bits, so 65536 + 1000 arrives as 1000.
    RunLua("other:SetComboTimer(65536 + 1000)");
    EXPECT_EQ(XComboEffect::Instance()->m_wComboTime, 1000);
}

// Rides are edition 100's and the town's.
TEST_F(RoleOps, RidesGoOnChangeFormAndComeOffInTheTown) {
    g_wChannelNum = 100;
    m_rRole.m_byMapKind = XMap::TYPE_TOWN;
    // The ride ID is cut to 16 bits, from 65536 + 3 to 3, and the grade to 8 bits, from 258 to 2.
    // The last argument is the stage shown, which ChangeRideForm then moves from 1 to 3.
    RunLua("role:EquipRide(65536 + 3, 2, 258, 4, 1)");
    EXPECT_EQ(m_rRole.m_wRideID, 3);
    EXPECT_EQ(m_rRole.m_byRideLevel, 2);
    EXPECT_EQ(m_rRole.m_byRideGrade, 2);
    EXPECT_EQ(m_rRole.m_byRideMaxStage, 4);
    EXPECT_EQ(m_rRole.m_byRideShowStage, 1);
    RunLua("role:ChangeRideForm(3)");
    EXPECT_EQ(m_rRole.m_byRideShowStage, 3);
    RunLua("role:TakeOffRide()");
    EXPECT_EQ(m_rRole.m_wRideID, XRole::kNone);
}

}  // namespace

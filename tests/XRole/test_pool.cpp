// Roles in their pool: what a hand-out resets, what going back gives back,
// and that nothing links to a role back in its pool; the flags of level-up
// and revival; the AI driver.
#include "RoleStage.h"

#include "XNumEffect/XSupplyNum.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XProssBar.h"
#include "platform/ScriptedRandom.h"
#include "support/NumberGlyphs.h"

namespace {

using RolePool = xtest::RoleStage;

// Checks what a role gives back and forgets when it returns to its pool, and drives its flags, AI
// and commands. These counters read the free objects of the shared pools; a test notes them before
// taking anything and compares after Cleanup, so an object kept or returned twice shifts the
// count. Roles from Take are cleaned up again by the stage, which is harmless because a second
// Cleanup does nothing. Tests of plain logic use the stage's own roles, which belong to no pool.
uint32_t FreeRoles() { return XMemPool<XRole>::GetMemPoolInst()->GetFreeCount(); }
uint32_t FreePlates() { return XMemPool<XHeadEffect>::GetMemPoolInst()->GetFreeCount(); }
uint32_t FreeBars() { return XMemPool<XProssBar>::GetMemPoolInst()->GetFreeCount(); }
uint32_t FreeEffects() { return XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount(); }

TEST_F(RolePool, AHandOutIsReset) {
    RoleTable({{1, {}}});
    XRole* role = Take();
    ASSERT_NE(role, nullptr);
    role->SetRoleID(1);
    role->m_dwHP = 9;
    role->m_byTypeB = 13;
    role->m_astSkill[3] = XRole::tagSkill{4, 1, 255, 900, 1234};
    role->m_byFlags = 0xFF;
    role->m_wRideID = 3;
    // The fields above are dirtied first, because the pool hands out this same object next and a
    // reset that missed one would show the old value.
    role->Cleanup();
    XRole* again = Take();
    ASSERT_EQ(again, role) << "the one just returned";
    EXPECT_EQ(again->m_wRoleID, XRole::kNone);
    EXPECT_EQ(again->m_pRoleT, nullptr);
    EXPECT_EQ(again->m_byAct, XRole::kNoAct);
    EXPECT_EQ(again->m_dwHP, 0u);
    EXPECT_EQ(again->m_byTypeA, 1);
    EXPECT_EQ(again->m_byTypeB, 0);
    EXPECT_EQ(again->m_byTypeC, 1);
    EXPECT_EQ(again->m_byStageMark, 1);
    EXPECT_EQ(again->m_wSpdScale, 100);
    EXPECT_EQ(again->m_astSkill[3].m_byLevel, 1);
    EXPECT_EQ(again->m_astSkill[3].m_byCooling, 0);
    EXPECT_EQ(again->m_astSkill[3].m_wCD, 0);
    EXPECT_EQ(again->m_byFlags, 0);
    EXPECT_EQ(again->m_wRideID, XRole::kNone);
    EXPECT_EQ(again->m_byPendingSkill, 255);
    EXPECT_EQ(again->m_byBornAct, 255);
    EXPECT_EQ(again->m_wItemID, XRole::kNone);
    EXPECT_EQ(again->m_wAIID, XRole::kNone);
    EXPECT_FLOAT_EQ(again->m_fPetFramePer, 1.0f);
    EXPECT_EQ(again->m_byEnableSee, 255);
    EXPECT_EQ(again->m_astHandler[0], &XRole::AILogic_Wait);
    EXPECT_EQ(again->m_astHandler[6], &XRole::AILogic_AIFollow);
    // Slot 7 is empty, which a test of the AI driver below uses as a state without a handler.
    EXPECT_EQ(again->m_astHandler[7], nullptr);
}

TEST_F(RolePool, ARoleBackInItsPoolLeavesNoLink) {
    xtest::NumberGlyphsScope glyphs;  // its gain number is made
    // Noted before the first Take, so that the roles, plate and bar made below must all be back
    // for the counts to match.
    const uint32_t roles = FreeRoles(), plates = FreePlates(), bars = FreeBars();
    g_wChannelNum = 100;
    XRole* gone = Take();
    XRole* other = Take();
    XRole* pet = Take();
    gone->m_byTypeB = 13;
    gone->SetRoleNameByUnicode(reinterpret_cast<const char*>(u"n"));
    gone->InitRoleHeadHP("", "");
    // Every kind of pointer another role can hold to this one here is set, two elf slots included,
    // so that clearing just the first match would be noticed.
    other->m_pAITarget = other->m_pReplaceRole = other->m_pDeathShowRole = gone;
    other->m_apElf[0] = other->m_apElf[1] = gone;
    gone->m_apElf[0] = pet;
    m_oMap.AddMapObj(gone);
    m_oMap.m_pCtrlRole = gone;
    XJoystick::m_opCtrlRole = gone;
    XEffect* bound = XEffect::TakeFromPool();
    // Owner, bind flag and a place in the role's list make this effect bound; it goes back to its
    // pool with the role. The free effect below has an owner alone, so it stays out and just loses
    // that owner.
    bound->m_pOwner = gone;
    bound->m_byBind = 1;
    gone->m_lstEffect.AddObj(bound);
    XEffect* free = XEffect::TakeFromPool();
    free->m_pOwner = gone;
    XSupplyNum* gain = XSupplyNum::Create(5, gone, XSupplyNum::KIND_HP);
    ASSERT_NE(gain, nullptr);
    // Counted with both effects already taken, so the one that returns shows as exactly + 1.
    const uint32_t effects = FreeEffects();
    Listen(7);
    // The fourth argument ties this handler to the role. Listen passed 0 there, so its handler
    // outlives the Cleanup and the count falls from 2 to 1.
    XEventManger::RegEvent(7, L, 1, uintptr_t(gone), 0);
    gone->Cleanup();
    EXPECT_EQ(other->m_pAITarget, nullptr);
    EXPECT_EQ(other->m_pReplaceRole, nullptr);
    EXPECT_EQ(other->m_pDeathShowRole, nullptr);
    EXPECT_EQ(other->m_apElf[0], nullptr);
    EXPECT_EQ(other->m_apElf[1], nullptr);
    EXPECT_EQ(m_oMap.m_pCtrlRole, nullptr);
    EXPECT_EQ(XJoystick::m_opCtrlRole, nullptr);
    EXPECT_EQ(m_oMap.m_dwCount, 0u);
    EXPECT_EQ(free->m_pOwner, nullptr) << "its free effect hurts no one";
    EXPECT_EQ(gain->m_pRole, nullptr) << "its gain number follows no one";
    EXPECT_EQ(FreeEffects(), effects + 1) << "the bound one went back";
    EXPECT_EQ(gone->m_lstEffect.m_dwCount, 0u);
    EXPECT_EQ(XEventManger::GetCount(7), 1u) << "its own handlers went";
    EXPECT_EQ(FreePlates(), plates);
    EXPECT_EQ(FreeBars(), bars);
    gone->Cleanup();  // already back: nothing happens
    free->Cleanup();
    gain->Cleanup();
    other->Cleanup();
    pet->Cleanup();
    // Had the second Cleanup of the first role pushed it again, this count would be one too high.
    EXPECT_EQ(FreeRoles(), roles);
}

TEST_F(RolePool, MisuseOfThePoolIsReportedByTheRole) {
    XRole& loose = m_aoRoles[0];
    XRole* self = &loose;
    // This role is a member of the stage and was never handed out. The name and number passed here
    // come back as the prefix of the message, "Role/XRole(3155)".
    XMemPool<XRole>::ReleaseToPool(self, "Role/XRole", 3155);
    EXPECT_TRUE(m_log.contains("[XRole::OnException]\nRole/XRole(3155) : XMemPoolInst::pushObj() Error : pObj is not "
                               "create from XMemPool!\n"));
}

TEST_F(RolePool, ADeathIsToldToTheRolesMap) {
    XRole& role = m_aoRoles[0];
    // With no map yet the death is told to no one, so the list below holds one entry and not two.
    role.OnDead();
    m_oMap.AddMapObj(&role);
    role.OnDead();
    EXPECT_EQ(m_oMap.m_aDead, std::vector<XRole*>{&role});
    m_oMap.DelMapObj(&role);
}

TEST_F(RolePool, LevelUpAndRevivalSetTheirFlags) {
    XRole& role = m_aoRoles[0];
    role.m_byFlags = XRole::FLAG_HP;
    role.OnLevelUp();
    EXPECT_EQ(role.m_byFlags, XRole::FLAG_HP | XRole::FLAG_LEVELUP);
    role.OnRevive();
    EXPECT_EQ(role.m_byFlags, XRole::FLAG_HP | XRole::FLAG_LEVELUP | XRole::FLAG_REVIVE);
}

TEST_F(RolePool, SkillActsByEdition) {
    XRole& role = m_aoRoles[0];
    struct Case {
        uint16_t edition;
        uint8_t act;
        bool riding, skill;
    };
    // Act 33 is a skill act in edition 100 but not in edition 0. Act 29 needs both edition 100 and
    // a ride; either one alone is not enough.
    const Case cases[] = {{0, 3, false, false},  {0, 4, false, true},   {0, 13, false, true},
                          {0, 14, false, false}, {0, 22, false, true},  {0, 25, false, true},
                          {0, 33, false, false}, {100, 33, false, true}, {100, 34, false, true},
                          {100, 29, false, false}, {100, 29, true, true}, {0, 29, true, false},
                          {0, 255, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << int(c.act));
        g_wChannelNum = c.edition;
        role.m_byAct = c.act;
        role.m_wRideID = c.riding ? 1 : XRole::kNone;
        EXPECT_EQ(role.SkillAct(), c.skill);
    }
}

TEST_F(RolePool, SetAIFetchesTheRowAndPetsStartFollowing) {
    const std::vector<std::string> types = {"BYTE", "WORD", "BYTE", "BYTE", "BYTE", "WORD", "WORD",
                                            "WORD", "WORD", "BYTE", "BYTE", "BYTE", "BYTE"};
    // In bytes the row reads 0, a WORD 0, then 2, 3 and 40 at offsets 3, 4 and 5.
    Load(XTableFile::stTblAI, Source(types, {{5, {0, 0, 2, 3, 40, 0, 0, 0, 0, 0, 0, 0, 0}}}));
    struct Case {
        uint16_t edition;
        uint8_t kind;
        uint16_t id;
        uint8_t state;
        bool row;
    };
    // Kind 2 starts in state 5, or in 6 in edition 100, the slot of AILogic_AIFollow; kind 7
    // starts in 0. Id 6 has no row: the id is still stored, but the data stays null and an error
    // is logged.
    const Case cases[] = {{0, 2, 5, 5, true}, {100, 2, 5, 6, true}, {0, 7, 5, 0, true}, {0, 2, 6, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << int(c.kind) << " " << c.id);
        // Emptied for each case, so that an error from one cannot answer for another.
        m_log.clear();
        g_wChannelNum = c.edition;
        XRole& role = *Take();
        role.m_byTypeB = c.kind;
        role.SetAI(c.id, true);
        EXPECT_EQ(role.m_wAIID, c.id);
        EXPECT_EQ(role.m_pAIData != nullptr, c.row);
        EXPECT_EQ(role.m_byAIState, c.state);
        EXPECT_EQ(m_log.contains("[ERROR]XRole::SetAI 6 is not exist!"), !c.row);
    }
    XRole& role = *Take();
    role.SetAI(65500, true);
    role.SetAI(0xFFFF, true);
    EXPECT_EQ(role.m_wAIID, XRole::kNone) << "both ignored";
}

TEST_F(RolePool, TheAIThinksEveryFewTicksAndGetsUpWithItsChance) {
    const std::vector<std::string> types = {"BYTE", "WORD", "BYTE", "BYTE", "BYTE", "WORD", "WORD",
                                            "WORD", "WORD", "BYTE", "BYTE", "BYTE", "BYTE"};
    Load(XTableFile::stTblAI, Source(types, {{5, {0, 0, 2, 3, 40, 0, 0, 0, 0, 0, 0, 0, 0}}}));
    XRole& role = *Take();
    role.SetAI(5, true);
    role.m_byAIState = 4;
    role.UpdateAI(&role);
    EXPECT_EQ(role.m_byThinkCD, 2) << "row byte 3";
    EXPECT_EQ(role.m_byAIState, 4) << "the flee handler's own state";
    role.m_byAIState = 1;
    // The count falls from 2 to 1 to 0 in these two calls, and neither runs the handler of state
    // 1. The next call is the one that thinks.
    role.UpdateAI(&role);
    role.UpdateAI(&role);
    EXPECT_EQ(role.m_byAIState, 1) << "counting down";
    EXPECT_EQ(role.m_byThinkCD, 0);
    role.m_byAIState = 7;
    // The count is already 0, so this call looks up a handler, finds none and leaves the count
    // alone instead of reloading it with 2.
    role.UpdateAI(&role);
    EXPECT_EQ(role.m_byThinkCD, 0) << "no handler: asked again next tick";
    // A draw is reduced to its remainder by 100, so 139 counts as 39. The chance is the row's 40,
    // and the skill queued is the row's 3.
    plat::ScriptedRandom draws{139, 40};  // 39 < 40: taken; 40: not
    plat::ScopedRandom scope(draws);
    role.AIGetUp();
    EXPECT_EQ(role.m_byPendingSkill, 3);
    // Cleared, so that the second call would be seen if it queued the skill as well.
    role.m_byPendingSkill = 255;
    role.AIGetUp();
    EXPECT_EQ(role.m_byPendingSkill, 255);
    EXPECT_EQ(draws.drawCount(), 2u);
}

}  // namespace

namespace {

TEST_F(RolePool, EveryCommandButWaitOfTheControlledRoleRaisesEvent32) {
    Listen(32);
    XRole& role = m_aoRoles[0];
    role.m_pMap = &m_oMap;
    XRole::m_obyIZStart = 0;
    role.RecvCmd(XRoleCmd{XRoleCmd::JUMP, 0, 0, 0});
    EXPECT_EQ(Events(), "") << "not the controlled role";
    m_oMap.m_pCtrlRole = &role;
    role.RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    EXPECT_EQ(XRole::m_obyIZStart, 0);
    role.RecvCmd(XRoleCmd{XRoleCmd::SKILL, 2, 0, 0});
    // The first command that counts turns 0 into 254. A value of 255 is left alone, as the DODGE
    // below shows.
    EXPECT_EQ(XRole::m_obyIZStart, 254);
    EXPECT_EQ(role.m_byPendingSkill, 2);
    XRole::m_obyIZStart = 255;
    role.RecvCmd(XRoleCmd{XRoleCmd::DODGE, 0, 0, 0});
    // No named command has been used for 9 here. SKILL, DODGE and this one follow WAIT, yet two
    // events are heard.
    role.RecvCmd(XRoleCmd{9, 0, 0, 0});
    EXPECT_EQ(XRole::m_obyIZStart, 255);
    EXPECT_EQ(Events(), "32:0 32:0");
    role.m_pMap = nullptr;
    // This static is not among those the stage puts back, so a value left here would reach the
    // next test.
    XRole::m_obyIZStart = 0;
}

TEST_F(RolePool, SendCmdDropsEverythingDuringTheAutoBattleButARepeatedSkill) {
    XRole& role = m_aoRoles[0];
    const XRoleCmd skill{XRoleCmd::SKILL, 3, 0, 0};
    // Any command sent while the step is not 0 would have to get past this check; here the skill
    // is dropped and nothing is pending.
    role.m_byPAIStep = 1;
    role.SendCmd(skill);
    EXPECT_EQ(role.m_byPendingSkill, 255);
    role.m_byPAIStep = 0;
    role.SendCmd(skill);
    EXPECT_EQ(role.m_byPendingSkill, 3);
    // Emptied, so that the 3 seen next can only come from the repeated command.
    role.m_byPendingSkill = 255;
    role.SendCmd(skill);
    EXPECT_EQ(role.m_byPendingSkill, 3) << "only moves are dropped when repeated";
}

}  // namespace

// The duel's stage itself, through the map's frame: what the pack gave the
// game's loaders, roles entering with the act set of their map's kind and
// letting it go as they leave, and a slash standing free on the map that
// registers its attack area each tick until its last frame takes it out.
#include "DuelStage.h"

namespace {

using namespace xtest::duel;

class DuelStageTest : public xtest::DuelStage {};

TEST_F(DuelStageTest, TheLoadersReadThePackAndRolesEnterWithTheirActSet) {
    XRole* hero = Enter("hero", kHero, 3, 0, 100);
    XRole* brute = Enter("brute", kBrute, 9, 1, 400);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(brute, nullptr);
    EXPECT_EQ(XRole::m_oastRoleInfo[kHero].m_astAct[7].m_byHitNext, 8);
    // Animation ids here are 100 plus the act number, so act 10's cool-down sits at 110 and the
    // next line finds the same 1500 in the hero's first skill.
    EXPECT_EQ(XDrawAnimation::m_oawCD[110], 1500);
    EXPECT_EQ(hero->m_astSkill[0].m_wCD, 1500) << "act 10's cool-down";
    EXPECT_EQ(brute->m_astAct[4].m_wAniID, 104) << "role 1's animation set";
    EXPECT_EQ(hero->m_byActSet, 2);
    EXPECT_EQ(hero->m_byAct, 0);
    EXPECT_EQ(brute->m_byCamp, 1);
    EXPECT_FLOAT_EQ(brute->m_fX, 400);
    // A null row stops the test here, before the next line indexes into it.
    ASSERT_NE(XEffect::GetEffInfo(kSlash)->m_pSkillRow, nullptr);
    EXPECT_EQ(XEffect::GetEffInfo(kSlash)->m_pSkillRow[1], 3) << "the victim's hold";
    ASSERT_NE(XRole::DeathKnockRow(), nullptr);
    ASSERT_NE(XRole::ConfigRow(13), nullptr);
    EXPECT_EQ(XRole::ConfigRow(13)[4], kBlinkFrames);
    EXPECT_EQ(m_oMap.m_aAdded, (std::vector<XMapObj*>{hero, brute}));
}

TEST_F(DuelStageTest, AFreeSlashRegistersItsAreaEveryTickUntilItsLastFrame) {
    XRole* hero = Enter("hero", kHero, 3, 0, 100);
    XRole* left = Enter("left", kBrute, 9, 1, 600);
    Lua("left:SetFlipX(true)");
    // Counted before either slash is taken from the pool, so an equal count at the end shows that
    // both were returned.
    const uint32_t free = XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount();
    hero->SetRoleEffect(kSlash);
    left->SetRoleEffect(kSlash);
    ASSERT_EQ(m_oMap.m_aAdded.size(), 4u);
    // Entries 0 and 1 are the two roles; the slashes follow in the order of the SetRoleEffect
    // calls.
    XMapObj* slash = m_oMap.m_aAdded[2];
    XMapObj* mirrored = m_oMap.m_aAdded[3];
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        Ticks(1);
        EXPECT_EQ(m_pMapLayer->m_nTicks, tick + 1);
        // Exactly one area on each tick: those of earlier ticks must not pile up.
        const auto areas = m_oMap.AreasOf(XMap::COLLIDE_ATTACK, slash);
        ASSERT_EQ(areas.size(), 1u);
        // The box reaches from 10 to 70 ahead of the owner: 100 + 10 and 100 + 70 here, 600 - 70
        // and 600 - 10 for the mirrored one.
        EXPECT_FLOAT_EQ(areas[0].m_fX1, 110);
        EXPECT_FLOAT_EQ(areas[0].m_fX2, 170);
        EXPECT_FLOAT_EQ(areas[0].m_fDepth, 300);
        EXPECT_FLOAT_EQ(areas[0].m_fHalfDepth, 20);
        const auto back = m_oMap.AreasOf(XMap::COLLIDE_ATTACK, mirrored);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_FLOAT_EQ(back[0].m_fX1, 530) << "facing left, the box is mirrored";
        EXPECT_FLOAT_EQ(back[0].m_fX2, 590);
        EXPECT_EQ(m_oMap.m_aAreas[XMap::COLLIDE_ATTACK][1].size(), 1u) << "each in its owner's camp";
    }
    Ticks(2);
    EXPECT_TRUE(m_oMap.AreasOf(XMap::COLLIDE_ATTACK, slash).empty());
    EXPECT_EQ(XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount(), free) << "both back in their pool";
}

}  // namespace

namespace {

// The act set a map kind loads: its idle act and the acts referenced.
struct SetRow {
    int type;
    uint8_t set;
    uint8_t idle;
    std::vector<int> loaded;
    // A sample of acts that must stay unreferenced; an act in neither list is not checked.
    std::vector<int> unloaded;
};

class ActSets : public xtest::DuelStage, public ::testing::WithParamInterface<SetRow> {};

TEST_P(ActSets, EachMapKindReferencesItsActSetAndTheRoleLetsGoOnRelease) {
    const SetRow& row = GetParam();
    // Set before Enter, because the role picks its act set from the map's kind as it enters.
    m_oMap.m_nType = row.type;
    XRole* hero = Enter("hero", kHero, 3, 0, 100);
    EXPECT_EQ(hero->m_byActSet, row.set);
    EXPECT_EQ(hero->m_byAct, row.idle);
    // Act 20, for example, reads the reference count of animation 120.
    const auto refs = [](int act) { return XDrawAnimation::m_oapAni[100 + act]->m_dwRef; };
    // The hero is the only role entered, so each loaded act is held exactly once.
    for (int act : row.loaded) EXPECT_EQ(refs(act), 1u) << act;
    for (int act : row.unloaded) EXPECT_EQ(refs(act), 0u) << act;
    Ticks(3);
    // The role leaves the map before it is cleaned up, and the counts are read only after both
    // steps.
    m_oMap.DelRole(hero);
    hero->Cleanup();
    for (int act : row.loaded) EXPECT_EQ(refs(act), 0u) << act << " after the role went";
}

// Act 20 tells the kinds apart: it is the town's idle act and is loaded there, while the other
// three rows idle in act 0 and must leave it unreferenced.
INSTANTIATE_TEST_SUITE_P(Maps, ActSets,
                         ::testing::Values(SetRow{XMap::TYPE_TOWN, 1, 20, {2, 20}, {0, 4, 14}},
                                           SetRow{XMap::TYPE_IZ, 2, 0, {0, 4, 14, 19, 22, 25}, {20, 31}},
                                           SetRow{XMap::TYPE_CREATE_ROLE, 3, 0, {0, 4, 5, 6}, {7, 14, 20}},
                                           SetRow{XMap::TYPE_EVENTS_IZ, 6, 0, {0, 16, 25}, {20, 33}}));

}  // namespace

// The attacker's side of a hit: its sounds, its own hit-stop and the derived
// effect, spawned once.
#include "XRoleHurt/HurtStage.h"

namespace {

using xtest::HurtStage;

class OnHit : public HurtStage {
protected:
    OnHit() {
        Sounds();
        m_aRow[0] = 5;
        RowWord(27, 2);
    }
    // The attacker's hit on the victim; the draws it took.
    uint32_t Hit(XRole* target) {
        plat::ScriptedRandom random({7});
        plat::ScopedRandom scope(random);
        m_rOwner.OnHit(&m_oEffect, target);
        return random.drawCount();
    }
    uint16_t Hold() const { return m_rOwner.m_astAct[m_rOwner.m_byAct].m_wHold; }
    // Effects of id `id` on the map.
    int OnMapOf(uint16_t id) const {
        int n = 0;
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext)
            if (const auto* effect = dynamic_cast<const XEffect*>(obj)) n += effect->m_wEffectID == id;
        return n;
    }
};

struct TargetCase {
    uint8_t kind;
    const char* played;
    uint16_t hold;  // of a bound effect
};

TEST_F(OnHit, TargetsDecideHowFarTheHitGoes) {
    const TargetCase cases[] = {{7, "s2", 5}, {6, "s2", 0}, {12, "", 0}, {8, "", 0}};
    m_oEffect.m_byBind = 1;
    for (const TargetCase& c : cases) {
        m_rRole.m_byTypeB = c.kind;
        m_oAudio.clearCalls();
        m_rOwner.m_astAct[m_rOwner.m_byAct].m_wHold = 0;
        EXPECT_EQ(Hit(&m_rRole), 0u);
        EXPECT_EQ(Played(), c.played) << int(c.kind);
        EXPECT_EQ(Hold(), c.hold) << int(c.kind);
    }
}

TEST_F(OnHit, TheSecondHitSoundIsOnlyDrawnFor) {
    RowWord(29, 3);
    EXPECT_EQ(Hit(&m_rRole), 1u);
    EXPECT_EQ(Played(), "s2");
    // Without a target neither sound nor draw, but the rest.
    m_oAudio.clearCalls();
    m_oEffect.m_byBind = 1;
    EXPECT_EQ(Hit(nullptr), 0u);
    EXPECT_EQ(Played(), "");
    EXPECT_EQ(Hold(), 5);
}

TEST_F(OnHit, HitStopOnlyForBoundEffectsNotHoldingYet) {
    Hit(&m_rRole);
    EXPECT_EQ(Hold(), 0);  // bind 0: free-standing
    m_oEffect.m_byBind = 3;
    Hit(&m_rRole);
    EXPECT_EQ(Hold(), 5);
    m_rOwner.m_astAct[m_rOwner.m_byAct].m_wHold = 2;
    Hit(&m_rRole);
    EXPECT_EQ(Hold(), 2);
    m_rOwner.m_byAct = XRole::kNoAct;  // no act: nothing to hold, nothing read
    Hit(&m_rRole);
}

TEST_F(OnHit, TheDerivedEffectComesOnceAtTheTarget) {
    Record(701, 0);
    RowWord(31, 701);
    m_rRole.m_fX = 420;
    Hit(&m_rRole);
    Hit(&m_rRole);
    EXPECT_EQ(OnMapOf(701), 1);
    EXPECT_EQ(m_oEffect.m_byDerived, 255);
    for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext)
        if (const auto* effect = dynamic_cast<const XEffect*>(obj)) {
            EXPECT_FLOAT_EQ(effect->m_fX, 420.0f);
            EXPECT_EQ(effect->m_pOwner, &m_rOwner);
        }
    // Bound ones join the attacker's list.
    Record(702, 2);
    RowWord(31, 702);
    m_oEffect.m_byDerived = 0;
    Hit(&m_rRole);
    ASSERT_NE(m_rOwner.m_lstEffect.m_pHead, nullptr);
    EXPECT_EQ(m_rOwner.m_lstEffect.m_pHead->m_wEffectID, 702);
}

TEST_F(OnHit, WithoutAMapTheDerivedEffectGoesBackAndTheMarkIsCleared) {
    Record(701, 0);
    RowWord(31, 701);
    m_rOwner.m_pMap = nullptr;
    Hit(&m_rRole);
    EXPECT_EQ(m_oEffect.m_byDerived, 0);
    int inUse = 0;
    XMemPool<XEffect>::ForEachInUse([&inUse](XEffect* effect) { inUse += effect->m_wEffectID == 701; });
    EXPECT_EQ(inUse, 0);
}

TEST_F(OnHit, NothingForEffectsWithoutASkillRow) {
    m_oEffect.m_byBind = 1;
    XEffect::m_oastEffInfo[kEffect].m_pSkillRow = nullptr;
    Hit(&m_rRole);
    m_oEffect.m_wEffectID = 4096;
    Hit(&m_rRole);
    m_rOwner.OnHit(nullptr, &m_rRole);
    EXPECT_EQ(Played(), "");
    EXPECT_EQ(Hold(), 0);
}

// The map's collision calls the victim's OnHurt, then the effect's OnHit,
// which reaches the attacker.
TEST_F(OnHit, TheEffectPassesItsHitOn) {
    m_oEffect.m_byBind = 1;
    m_oEffect.OnHit(&m_rRole);
    EXPECT_EQ(Played(), "s2");
    EXPECT_EQ(Hold(), 5);
}

}  // namespace

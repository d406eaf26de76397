#pragma once
// The stage of the effect tests: a recording map, an owner role on it that
// writes down its hits, effect records and skill rows filled by hand, and
// animations of a few frames in the animation table. Everything the effects
// share (records, camera, slow motion, light, edition) is put back after
// each test, and every effect taken goes back to its pool.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <cstring>
#include <utility>
#include <vector>

#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XCamera/XCamera.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XMap.h"
#include "support/LogCapture.h"
#include "support/RecordingAnimation.h"

namespace xtest {

// A role that writes down the hits of its effects.
class HitRole : public XRole {
public:
    void OnHit(XEffect* effect, XRole* target) override { m_aHits.emplace_back(effect, target); }

    std::vector<std::pair<XEffect*, XRole*>> m_aHits;
};

class EffectStage : public ::testing::Test {
protected:
    static constexpr uint16_t kAni = 10;     // the animation of every record made here
    static constexpr uint16_t kFrames = 3;

    EffectStage() : m_rAni(m_oAnis.Add(kAni, kFrames)) {
        m_oOwner.m_fX = 100;
        m_oOwner.m_fY = 50;
        m_oOwner.m_fH = 10;
        m_oOwner.m_byCamp = 1;
        m_oOwner.m_fRoleScale = 2.0f;
        m_oMap.AddMapObj(&m_oOwner);
        m_oTarget.m_fX = 300;
        m_oTarget.m_fY = 60;
        m_oTarget.m_fH = 20;
        ResetShared();
    }
    ~EffectStage() override {
        for (XEffect* effect : m_aTaken) effect->Cleanup();
        for (uint16_t id : m_aRecords) XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{};
        ResetShared();
    }

    // Record `id`: animation kAni, the bind, offsets (5, 3, 7), no hit limit.
    XEffect::tagEffInfo& Record(uint16_t id, uint8_t bind, int16_t maxHit = -1) {
        XEffect::tagEffInfo& info = XEffect::m_oastEffInfo[id];
        info = XEffect::tagEffInfo{kAni, nullptr, bind, 5, 3, 7, maxHit, 0};
        m_aRecords.push_back(id);
        return info;
    }
    // A skill row of the record, all zero but what the test sets.
    std::array<uint8_t, XEffect::kSkillRowSize>& Row(uint16_t id) {
        m_aRows.emplace_back();
        m_aRows.back().fill(0);
        m_aRows.back()[25] = m_aRows.back()[26] = 0xFF;  // no camera effect
        XEffect::m_oastEffInfo[id].m_pSkillRow = m_aRows.back().data();
        return m_aRows.back();
    }
    // Frame `n` of the animation: the hit box (4, 6, 20, 8, 3).
    XFrameInfo& Frame(uint16_t n) {
        XFrameInfo& frame = m_rAni.m_pFrames[n];
        frame.m_sRcX = 4;
        frame.m_sRcY = 6;
        frame.m_sRcW = 20;
        frame.m_sRcH = 8;
        frame.m_byRcTh = 3;
        return frame;
    }

    // A pooled effect, cleaned up after the test unless the test did. The
    // pool keeps velocities (skill effects never set them), tests do: still.
    XEffect* Take() {
        XEffect* effect = XEffect::TakeFromPool();
        if (!effect) return nullptr;
        effect->m_fVX = effect->m_fVY = effect->m_fVH = 0;
        m_aTaken.push_back(effect);
        return effect;
    }
    // Effect `id` of the owner, where SetSkillID says it goes: the owner's
    // list or the map.
    XEffect* Skill(uint16_t id, XRole* owner = nullptr) {
        XEffect* effect = Take();
        if (!effect) return nullptr;
        XRole* role = owner ? owner : &m_oOwner;
        if (effect->SetSkillID(id, role))
            role->m_lstEffect.AddObj(effect);
        else
            m_oMap.AddMapObj(effect);
        return effect;
    }

    uint32_t Areas(uint8_t camp = 1) const { return m_oMap.GetAreaCount(XMap::COLLIDE_ATTACK, camp); }
    const XCollisionArea& LastArea(uint8_t camp = 1) const {
        return m_oMap.GetAreas(XMap::COLLIDE_ATTACK, camp)[Areas(camp) - 1];
    }
    static uint32_t FreeEffects() { return XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount(); }

    static void ResetShared() {
        XCamera* camera = XCamera::Instance();
        camera->m_fX = camera->m_fY = 0;
        camera->m_wEffectID = 0xFFFF;
        camera->m_dwEffectCount = 0;
        XMapObj::m_bySlow = 0;
        XMapObj::m_fSlowVal = 0.2f;
        XMapObj::m_byLight = 0;
        XMapObj::m_stLhtClr = eng::Color4B{0, 0, 0, 0};
        g_wChannelNum = 0;
    }

    LogCapture m_log;
    AnimationTableScope m_oAnis;
    RecordingAnimation& m_rAni;
    XMap m_oMap;
    HitRole m_oOwner;
    HitRole m_oTarget;

private:
    std::vector<XEffect*> m_aTaken;
    std::vector<uint16_t> m_aRecords;
    std::deque<std::array<uint8_t, XEffect::kSkillRowSize>> m_aRows;  // stay in place as they grow
};

}  // namespace xtest

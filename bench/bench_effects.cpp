// One logic tick of 200 live skill effects: each steps its animation, moves,
// applies its frame's move and registers its attack area on its map (two maps
// of 100 effects, 50 per camp, so that no area is dropped). Against it, the
// plain loop a C++ programmer would write for the same work: the effects as a
// structure of arrays, the same step, move, frame data and area, registered on
// the same maps. The goal is a tick under 2 % of a 16.7 ms frame (334 us);
// counters us_per_tick and frame_pct (percent of 16.7 ms) say where it is.
// The last line printed is the first time divided by the second (below 1.0:
// the effects are faster).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/Animation/XTexInitThread.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XBenchRatio.h"
#include "XBenchTicks.h"
#include "XMap/XMap.h"

namespace {

constexpr int kEffects = 200;
constexpr int kMaps = 2;
constexpr uint16_t kFrames = 64;
constexpr uint16_t kAni = 40;
constexpr uint16_t kEffectID = 300;

// The frames every effect plays: a small move and a hit box each.
void FillFrames(XFrameInfo* frames) {
    for (uint16_t n = 0; n < kFrames; ++n) {
        frames[n].m_sMovX = int16_t(n % 3);
        frames[n].m_sRcX = 4;
        frames[n].m_sRcY = 6;
        frames[n].m_sRcW = 20;
        frames[n].m_sRcH = 8;
        frames[n].m_byRcTh = 3;
    }
}

class EffectWorld {
public:
    EffectWorld() {
        XDrawAnimation* ani = new XDrawAnimation;
        ani->m_pFrames = new XFrameInfo[kFrames];
        ani->m_wFrameCount = kFrames;
        FillFrames(ani->m_pFrames);
        XDrawAnimation::m_oapAni[kAni] = ani;
        XEffect::m_oastEffInfo[kEffectID] = XEffect::tagEffInfo{kAni, nullptr, 0, 5, 3, 0, -1, 0};
        for (int i = 0; i < kEffects; ++i) {
            XRole& owner = m_aOwners[i % 4];
            owner.m_byCamp = uint8_t(i % 2);
            owner.m_byFlip = uint8_t((i / 2) % 2);
            owner.m_fX = float(i);
            owner.m_fY = 50;
            XEffect* effect = XEffect::TakeFromPool();
            effect->SetSkillID(kEffectID, &owner);
            effect->m_fVX = 50;
            m_aMaps[i % kMaps].AddMapObj(effect);
            m_apEffects.push_back(effect);
        }
    }
    ~EffectWorld() {
        for (XEffect* effect : m_apEffects) effect->Cleanup();
        XEffect::m_oastEffInfo[kEffectID] = XEffect::tagEffInfo{};
        delete XDrawAnimation::m_oapAni[kAni];
        XDrawAnimation::m_oapAni[kAni] = nullptr;
    }

    void Tick() {
        for (XMap& map : m_aMaps) map.CollideClean();
        for (XEffect* effect : m_apEffects) {
            effect->OnFrame();
            effect->m_stAni.m_byEndState = 0;  // live for ever
        }
    }

private:
    std::array<XRole, 4> m_aOwners;
    std::array<XMap, kMaps> m_aMaps;
    std::vector<XEffect*> m_apEffects;
};

void BM_EffectTick200(benchmark::State& state) {
    EffectWorld world;
    xbench::RunTicks(state, world);
}
BENCHMARK(BM_EffectTick200);

// The same effects as plain arrays.
class PlainWorld {
public:
    PlainWorld() {
        FillFrames(m_aFrames.data());
        for (int i = 0; i < kEffects; ++i) {
            m_afSide[i] = (i / 2) % 2 ? -1.0f : 1.0f;
            m_afX[i] = float(i) + 10 * m_afSide[i];
            m_afY[i] = 50;
            m_afH[i] = 6;
            m_afVX[i] = 50;
            m_afVH[i] = 0;
            m_abyCamp[i] = uint8_t(i % 2);
            m_awFrame[i] = 0;
        }
    }

    void Tick() {
        for (XMap& map : m_aMaps) map.CollideClean();
        constexpr float dt = 0.03f, scale = 1.0f;
        for (int i = 0; i < kEffects; ++i) {
            const uint16_t frame = m_awFrame[i] = uint16_t((m_awFrame[i] + 1) % kFrames);
            m_afX[i] += dt * m_afVX[i];
            if (m_afVH[i] != 0.0f) m_afH[i] += dt * m_afVH[i];
            if (m_afH[i] <= 0.00001f) m_afH[i] = m_afVH[i] = 0;
            const XFrameInfo& info = m_aFrames[frame];
            const float side = m_afSide[i];
            m_afX[i] += side * info.m_sMovX * scale;
            m_afVH[i] += info.m_sSpdH;
            for (uint16_t id : info.m_awEffID) m_nSpawns += id != XFrameInfo::kNone;
            XCollisionArea area;
            area.m_fX1 = m_afX[i] + side * info.m_sRcX * scale;
            area.m_fX2 = area.m_fX1 + side * info.m_sRcW * scale;
            area.m_fY1 = m_afH[i] + info.m_sRcY * scale;
            area.m_fY2 = area.m_fY1 + info.m_sRcH * scale;
            area.m_fDepth = m_afY[i];
            area.m_fHalfDepth = info.m_byRcTh * scale;
            area.m_wOwnerType = 2;
            m_aMaps[i % kMaps].CollideReg(XMap::COLLIDE_ATTACK, m_abyCamp[i], area);
        }
    }

private:
    std::array<XFrameInfo, kFrames> m_aFrames;
    std::array<XMap, kMaps> m_aMaps;
    std::array<float, kEffects> m_afX{}, m_afY{}, m_afH{}, m_afVX{}, m_afVH{}, m_afSide{};
    std::array<uint8_t, kEffects> m_abyCamp{};
    std::array<uint16_t, kEffects> m_awFrame{};
    int m_nSpawns = 0;  // none here, but looked for as the effects do
};

void BM_PlainArraysTick200(benchmark::State& state) {
    PlainWorld world;
    xbench::RunTicks(state, world);
}
BENCHMARK(BM_PlainArraysTick200);

}  // namespace

int main(int argc, char** argv) {
    XTexInitThread::_byLoaded.store(255);  // the tables are filled by hand, no loader runs
    return xbench::RunWithRatios(argc, argv, {{"BM_EffectTick200", "BM_PlainArraysTick200"}});
}

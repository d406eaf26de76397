// One tick's collision work of a busy map: the lists emptied, 30 role bodies
// and 72 attack areas registered by each camp, and the pass that tests every
// attack against every body of the other camp. Against it, the same areas in
// one std::vector rebuilt each tick and tested all pairs, the camp and the
// area type checked in the loop. Both sides count the same overlaps with the
// same test. The last line printed is the lists' time divided by the vector's
// (below 1.0: the lists are faster); a frame lasts 16.7 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "XBenchRatio.h"
#include "XMap/XCollisionManager.h"

namespace {

constexpr int kBodies = 30;
constexpr int kAttacks = 72;

// The areas of one tick: bodies 60 wide along a 2,000 px street, attacks
// 90 wide, spread so that some of them meet, in the order of registration.
struct XBenchArea {
    uint8_t m_byType;
    uint8_t m_byCamp;
    XCollisionArea m_stArea;
};

std::vector<XBenchArea> TickAreas() {
    std::vector<XBenchArea> areas;
    uint32_t seed = 7;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (uint8_t camp = 0; camp < 2; ++camp) {
        for (int i = 0; i < kBodies + kAttacks; ++i) {
            const bool body = i < kBodies;
            XCollisionArea area;
            area.m_fX1 = float(next(2000));
            area.m_fX2 = area.m_fX1 + (body ? 60.0f : 90.0f);
            area.m_fY1 = 0;
            area.m_fY2 = body ? 120.0f : float(40 + next(80));
            area.m_fDepth = float(100 + next(200));
            area.m_fHalfDepth = 15;
            area.m_pOwner = reinterpret_cast<XMapObj*>(uintptr_t(16 + i));
            area.m_wOwnerType = body ? 1 : 2;
            areas.push_back({uint8_t(body ? XCollisionManager::COLLIDE_BODY : XCollisionManager::COLLIDE_ATTACK),
                             camp, area});
        }
    }
    // In tick order: each object registers in its own turn, so bodies and
    // attacks of both camps come mixed.
    for (size_t i = areas.size(); i > 1; --i) std::swap(areas[i - 1], areas[next(uint32_t(i))]);
    return areas;
}

// The map's lists, counting what the pass finds.
class XBenchLists : public XCollisionManager {
public:
    void OnCollide(XCollisionArea const&, XCollisionArea const&) override { ++m_nHits; }
    long m_nHits = 0;
};

void BM_CollisionLists(benchmark::State& state) {
    const std::vector<XBenchArea> areas = TickAreas();
    XBenchLists lists;
    for (auto _ : state) {
        lists.CollideClean();
        for (const XBenchArea& area : areas) lists.CollideReg(area.m_byType, area.m_byCamp, area.m_stArea);
        lists.CollideRun();
        benchmark::DoNotOptimize(lists.m_nHits);
    }
    state.counters["hits_per_tick"] = double(lists.m_nHits) / double(state.iterations());
}
BENCHMARK(BM_CollisionLists);

void BM_CollisionVector(benchmark::State& state) {
    const std::vector<XBenchArea> areas = TickAreas();
    std::vector<XBenchArea> tick;
    long hits = 0;
    for (auto _ : state) {
        tick.clear();
        for (const XBenchArea& area : areas) tick.push_back(area);
        for (const XBenchArea& attack : tick) {
            if (attack.m_byType != XCollisionManager::COLLIDE_ATTACK) continue;
            for (const XBenchArea& body : tick)
                if (body.m_byType == XCollisionManager::COLLIDE_BODY && body.m_byCamp != attack.m_byCamp &&
                    IsCollide(attack.m_stArea, body.m_stArea))
                    ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_tick"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_CollisionVector);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_CollisionLists", "BM_CollisionVector"}});
}

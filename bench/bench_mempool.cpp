// Pool hand-out and return against new and delete of the same class. Each
// iteration takes a batch of objects (as a frame makes its sprites and numbers)
// and gives them all back. The last line printed is the pool's time divided by
// new and delete's (below 1.0: the pool is faster).
#include <benchmark/benchmark.h>

#include "XBase/XMemPool.h"
#include "XBenchRatio.h"

namespace {

constexpr int kBatch = 32;

// Shaped like the system's pooled classes: it resets its fields when it is
// handed out. It keeps no memory counter: a pool builds its objects once per
// block, so a counting constructor would load only the new and delete side.
class XBenchObj : public XMemPool<XBenchObj> {
public:
    XBenchObj() { Reset(); }

    bool OnCreate() override {
        Reset();
        return true;
    }
    void OnRelease() override { m_byState = 0; }
    void OnException(const char*, int, const char*) override {}

private:
    void Reset() {
        for (float& f : m_afPos) f = 0.0f;
        m_fScale = 1.0f;
        m_byState = 1;
        m_pParent = nullptr;
    }

    float m_afPos[8];
    float m_fScale;
    unsigned char m_byState;
    XBenchObj* m_pParent;
};

}  // namespace

template <>
struct XMemPoolBlock<XBenchObj> {
    static constexpr uint16_t value = 64;
};

namespace {

void BM_PoolTakeReturn(benchmark::State& state) {
    XBenchObj* apObj[kBatch];
    for (auto _ : state) {
        for (XBenchObj*& p : apObj) p = XMemPool<XBenchObj>::TakeFromPool();
        benchmark::DoNotOptimize(apObj);
        for (XBenchObj*& p : apObj) XMemPool<XBenchObj>::ReleaseToPool(p, __FILE__, __LINE__);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PoolTakeReturn);

void BM_NewDelete(benchmark::State& state) {
    XBenchObj* apObj[kBatch];
    for (auto _ : state) {
        for (XBenchObj*& p : apObj) p = new XBenchObj;
        benchmark::DoNotOptimize(apObj);
        for (XBenchObj*& p : apObj) delete p;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_NewDelete);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_PoolTakeReturn", "BM_NewDelete"}});
}

// The weather on the headless GL view (480 x 240, the screen globals set to
// match), each iteration one logic tick and, for the drawing benchmarks, one
// drawn frame waited for with glFinish.
//  - Snow: 512 flakes of the weather's batch node against the same 512
//    sprites drawn one by one through the engine's quad renderer (which merges
//    them into runs); counter draw_calls.
//  - Rain: steady rain, the splash layer then the drops; counters
//    splash_calls and drop_calls.
//  - Bolt: one frame of a bolt (lines, flash) alone; counter draw_calls.
//  - Run: a tick of 512 flakes and 32 sparks against a plain loop over
//    arrays that applies the same rules (the same draws, fall, fade and wrap)
//    without sprites; counter frame_percent, the share of a 16.7 ms frame.
// The last lines printed are the first time of each pair divided by the
// second (below 1.0: the first is faster).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XBenchRatio.h"
#include "XMap/XWeather.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "platform/Random.h"

namespace {

constexpr int kWide = 480;
constexpr int kHigh = 240;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The view, made once; the screen globals follow it.
bool ViewReady() {
    static std::unique_ptr<eng::GLView> s_pView = [] {
        SCR_W = kWide;
        SCR_H = kHigh;
        return std::unique_ptr<eng::GLView>(eng::GLView::create(kWide, kHigh));
    }();
    return s_pView != nullptr;
}

// A weather of the type after `ticks` ticks.
std::unique_ptr<XWeather> Settled(uint8_t type, int ticks) {
    srand48(17);
    auto pWeather = std::make_unique<XWeather>();
    pWeather->SetType(type);
    for (int i = 0; i < ticks; ++i) pWeather->Run(0, 0.03f);
    return pWeather;
}

// One drawn frame: cleared, drawn, finished; the draw calls it made.
template <class Draw>
uint32_t Frame(Draw draw) {
    const uint32_t dwBefore = eng::RenderStats::getDrawCalls();
    eng::MatrixStack::modelView().loadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    eng::GLStateCache::flush();
    glFinish();
    return eng::RenderStats::getDrawCalls() - dwBefore;
}

void BM_SnowBatchNode(benchmark::State& state) {
    if (!ViewReady()) return state.SkipWithError("no headless GL view");
    std::unique_ptr<XWeather> pWeather = Settled(1, 200);
    uint32_t dwCalls = 0;
    for (auto _ : state) {
        pWeather->Run(0, 0.03f);
        dwCalls += Frame([&] { pWeather->DrawFront(); });
    }
    state.counters["draw_calls"] = double(dwCalls) / double(state.iterations());
}

// The flakes' looks copied each tick onto sprites of their own, drawn alone.
void BM_SnowSingleSprites(benchmark::State& state) {
    if (!ViewReady()) return state.SkipWithError("no headless GL view");
    std::unique_ptr<XWeather> pWeather = Settled(1, 200);
    std::vector<eng::Sprite*> apSprites;
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) {
        eng::Sprite* pSprite = eng::Sprite::createWithTexture(pWeather->m_apTypeTex[1]);
        pSprite->retain();
        apSprites.push_back(pSprite);
    }
    uint32_t dwCalls = 0;
    for (auto _ : state) {
        pWeather->Run(0, 0.03f);
        for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) {
            const eng::Sprite* pFlake = pWeather->m_astParticle[i].m_pSprite;
            apSprites[i]->setPosition(pFlake->getPosition());
            apSprites[i]->setScale(pFlake->getScaleY());
            apSprites[i]->setOpacity(pFlake->getOpacity());
        }
        dwCalls += Frame([&] {
            for (eng::Sprite* pSprite : apSprites) pSprite->visit();
        });
    }
    state.counters["draw_calls"] = double(dwCalls) / double(state.iterations());
    for (eng::Sprite* pSprite : apSprites) pSprite->release();
}

void BM_RainWithSplashes(benchmark::State& state) {
    if (!ViewReady()) return state.SkipWithError("no headless GL view");
    std::unique_ptr<XWeather> pWeather = Settled(3, 400);
    uint32_t dwSplashCalls = 0, dwDropCalls = 0;
    for (auto _ : state) {
        pWeather->Run(0, 0.03f);
        dwSplashCalls += Frame([&] { pWeather->DrawSplashes(); });
        dwDropCalls += Frame([&] { pWeather->DrawFront(); });
    }
    state.counters["splash_calls"] = double(dwSplashCalls) / double(state.iterations());
    state.counters["drop_calls"] = double(dwDropCalls) / double(state.iterations());
}

void BM_BoltFrame(benchmark::State& state) {
    if (!ViewReady()) return state.SkipWithError("no headless GL view");
    std::unique_ptr<XWeather> pWeather = Settled(0, 0);
    pWeather->Lightning(60000);
    pWeather->m_wBoltX = kWide / 2;
    pWeather->m_wBoltY = kHigh / 4;
    uint32_t dwCalls = 0;
    for (auto _ : state) {
        pWeather->m_byBoltFrames = 8;
        dwCalls += Frame([&] { pWeather->DrawFront(); });
    }
    state.counters["draw_calls"] = double(dwCalls) / double(state.iterations());
}

// Times the ticks and reports their mean as a share of a frame, in percent.
template <class Tick>
void TimeTicks(benchmark::State& state, Tick tick) {
    const auto stStart = std::chrono::steady_clock::now();
    for (auto _ : state) tick();
    const std::chrono::duration<double> stElapsed = std::chrono::steady_clock::now() - stStart;
    state.counters["frame_percent"] = stElapsed.count() / double(state.iterations()) / kFrameSeconds * 100.0;
}

void BM_RunWeather(benchmark::State& state) {
    if (!ViewReady()) return state.SkipWithError("no headless GL view");
    std::unique_ptr<XWeather> pWeather = Settled(1, 200);
    pWeather->Lightning(60000);
    TimeTicks(state, [&] {
        pWeather->m_byBoltFrames = 8;  // the sparks stay filled
        pWeather->Run(1, 0.03f);
    });
    if (pWeather->m_bySparksAlive != XWeather::LIGHTNING_SLOTS) state.SkipWithError("the sparks ran out");
}

// The same tick over plain arrays: flakes fall, fade in and restart with the
// same draws; sparks fade, fall and are refilled.
class PlainWeather {
public:
    PlainWeather() {
        srand48(17);
        for (int i = 0; i < 200; ++i) Run(0, 0.03f);
    }

    void Run(short scroll, float step) {
        RunSparks(scroll, step);
        for (Particle& p : m_aFlakes) {
            if (p.h >= 0) {
                p.x = Wrap(p.x + step * p.vx + scroll);
                p.h += step * p.vy;
                p.o = uint8_t(std::min(p.o + 40, 255));
            } else {
                p.x = float(lrand48() % kWide);
                p.h = kHigh;
                p.ground = int16_t(lrand48() % (kHigh / 2));
                p.vx = float(50 - lrand48() % 100);
                p.vy = float(-10 - lrand48() % 90);
                p.scale = 0.1f * float(1 + lrand48() % 20);
                p.o = 0;
            }
        }
        benchmark::DoNotOptimize(m_aFlakes.data());
    }
    void RunSparks(short scroll, float step) {
        int nFilled = 0;
        for (Particle& p : m_aSparks) {
            if (p.o >= 9) {
                p.o = uint8_t(p.o - 8);
                p.x = Wrap(p.x + step * p.vx + scroll);
                p.vy -= 90;
                p.h += step * p.vy;
                p.scale *= 0.98f;
            } else if (nFilled++ < 4) {
                p.x = kWide / 2;
                p.h = kHigh / 4;
                p.vx = float(200 - lrand48() % 401);
                p.vy = float(500 + lrand48() % 501);
                p.scale = 0.5f + 0.1f * float(lrand48() % 6);
                p.o = uint8_t(lrand48() % 64 - 65);
            }
        }
    }

private:
    struct Particle {
        float x = 0, h = -1, vx = 0, vy = 0, scale = 1;
        int16_t ground = 0;
        uint8_t o = 0;
    };
    static float Wrap(float x) {
        if (x <= 0) x = kWide;
        if (x > kWide) x = 0;
        return x;
    }
    std::array<Particle, XWeather::WEATHER_SLOTS> m_aFlakes{};
    std::array<Particle, XWeather::LIGHTNING_SLOTS> m_aSparks{};
};

void BM_RunPlainArrays(benchmark::State& state) {
    PlainWeather oWeather;
    TimeTicks(state, [&] { oWeather.Run(1, 0.03f); });
}

}  // namespace

BENCHMARK(BM_SnowBatchNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnowSingleSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RainWithSplashes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoltFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunWeather)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunPlainArrays)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_SnowBatchNode", "BM_SnowSingleSprites"}, {"BM_RunWeather", "BM_RunPlainArrays"}});
}

// The host's cost on an empty game (the update scene, nothing drawn but the
// clear), started as the host starts it on a 1280 x 720 surface:
//  - BM_Host60fps: 10 s at 60 frames a second on the real clock, the director
//    pacing itself. Counter cpu_pct: the process's CPU time (every thread, the
//    software GL driver's included) over wall time, in percent of one core.
//  - BM_Host60fpsNoGL: the same with a view that makes no GL call: what the
//    library itself costs, without the rasteriser.
//  - BM_DirectorFrame: one director frame without GL work on a manual clock (its
//    pacing sleep takes no time): the director's own work. Counter
//    pct_of_frame: that work in percent of a 1/60 s frame.
//  - BM_DirectorFrameGL: the same frame drawing into the headless GL view, the
//    alternative the director's share is set against.
// --benchmark_min_time=S shortens each paced run to S seconds (the smoke test).
// The paced runs come first: after the manual-clock runs the director's time is
// ahead of the real clock.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "XAppEntry.h"
#include "XBenchRatio.h"
#include "XRender/XDirector.h"
#include "XBase/XScreenGlobals.h"
#include "engine/gl/GLViewBase.h"
#include "platform/Clock.h"
#include "platform/JavaSide.h"
#include "platform/ManualClock.h"
#include "platform/Storage.h"

namespace {

constexpr double kFrame = 1.0 / 60;

double Seconds(clockid_t id) {
    timespec stNow{};
    clock_gettime(id, &stNow);
    return double(stNow.tv_sec) + double(stNow.tv_nsec) * 1e-9;
}

// The host's start: package, Java side, surface, SDK ready.
void StartHost() {
    static const bool s_bStarted = [] {
        plat::setPackageRoot(XC_SOURCE_DIR "/assets");
        plat::setExternalStorageRoot(XC_BINARY_DIR "/bench/host-sdcard");
        XAppEntry::OnLoad(plat::desktopJavaSide());
        XAppEntry::RendererInit(1280, 720);
        XAppEntry::OnInitSuc();
        XAppEntry::RendererFrame();
        return true;
    }();
    (void)s_bStarted;
}

// A view that draws nothing: what is left of a frame is the director's own work.
class XNoGLView final : public eng::GLViewBase {
public:
    void clear() override {}
    void swapBuffers() override {}
    void end() override {}
    eng::Size getDesignResolutionSize() const override { return eng::Size(float(SCR_W), float(SCR_H)); }
};

// Started host; without GL the director draws into an XNoGLView for the scope.
class XHostFrames {
public:
    explicit XHostFrames(bool bGL) {
        StartHost();
        m_pDirector = XDirector::sharedDirector();
        m_pRealView = m_pDirector->getOpenGLView();
        if (!bGL) m_pDirector->setOpenGLView(&m_oNoGL);
    }
    ~XHostFrames() { m_pDirector->setOpenGLView(m_pRealView); }
    XHostFrames(const XHostFrames&) = delete;
    XHostFrames& operator=(const XHostFrames&) = delete;

private:
    XDirector* m_pDirector;
    eng::GLViewBase* m_pRealView;
    XNoGLView m_oNoGL;
};

void RunPaced(benchmark::State& state, bool bGL) {
    XHostFrames oFrames(bGL);
    double dWall = Seconds(CLOCK_MONOTONIC), dCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) XAppEntry::RendererFrame();
    dWall = Seconds(CLOCK_MONOTONIC) - dWall;
    dCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - dCpu;
    state.counters["cpu_pct"] = dWall > 0 ? 100.0 * dCpu / dWall : 0.0;
    state.counters["fps"] = dWall > 0 ? double(state.iterations()) / dWall : 0.0;
}

// Frames one tick apart on a manual clock. It starts at the real time once and
// only moves on from there, as the director's logic clock must never go back.
void RunManual(benchmark::State& state, bool bGL) {
    XHostFrames oFrames(bGL);
    static plat::ManualClock s_oClock(plat::nowMicros());
    double dWall = Seconds(CLOCK_MONOTONIC);
    {
        plat::ScopedClock oScope(s_oClock);
        for (auto _ : state) {
            s_oClock.advanceMicros(uint64_t(kFrame * 1e6));
            XAppEntry::RendererFrame();
        }
    }
    dWall = Seconds(CLOCK_MONOTONIC) - dWall;
    double dPerFrame = state.iterations() ? dWall / double(state.iterations()) : 0.0;
    state.counters["pct_of_frame"] = 100.0 * dPerFrame / kFrame;
}

// The paced runs' length: 10 s, or the --benchmark_min_time given.
double PacedSeconds(int argc, char** argv) {
    const char* flag = "--benchmark_min_time=";
    const size_t len = std::strlen(flag);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, len) == 0) return std::min(10.0, std::max(0.0, std::atof(argv[i] + len)));
    return 10.0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "0", 0);  // as the host sets it
    const int64_t nFrames = std::max<int64_t>(1, int64_t(PacedSeconds(argc, argv) * 60));
    benchmark::RegisterBenchmark("BM_Host60fps", RunPaced, true)
        ->Iterations(nFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Host60fpsNoGL", RunPaced, false)
        ->Iterations(nFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DirectorFrame", RunManual, false)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DirectorFrameGL", RunManual, true)->UseRealTime()->Unit(benchmark::kMicrosecond);
    return xbench::RunWithRatios(argc, argv, {{"BM_DirectorFrame", "BM_DirectorFrameGL"}});
}

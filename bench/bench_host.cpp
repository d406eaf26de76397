// The host's cost on the built sample edition (build/<dir>/assets, made by the
// xc_assets target): the update screen, its full-screen background and bar
// drawn every frame, started as the host starts it on a 1280 x 720 surface,
// with the software rasteriser's thread count fixed (LP_NUM_THREADS=0, as the
// host runs it: its work on the GL thread). Each run comes in two views:
//  - the real one: the whole cost of a frame;
//  - "OnePixel": the same frames with the GL viewport cut to one pixel, no clear
//    and a finish per frame. The library does all its work (logic, scene walk,
//    sprites, every GL call it issues) but the rasteriser shades one pixel: what
//    is left is the library's own cost (with the driver's per-call overhead).
//    The rasteriser's share is the difference between the two.
// The benchmarks:
//  - BM_Host60fps(OnePixel): 10 s at 60 frames a second on the real clock, the
//    director pacing itself. Counter cpu_pct: the process's CPU time (every
//    thread) over wall time, in percent of one core; the OnePixel one is the
//    library's own at 60 fps (goal: below 1); fps; draws per frame.
//  - BM_Pacing60fps: the plain floor under those, a loop that only sleeps out
//    each 1/60 s; counter cpu_pct as above (the cost of waking 60 times a second).
//  - BM_DirectorFrame(OnePixel): frames one tick apart on a manual clock (its
//    pacing sleep takes no time); counter cpu_us, the process's CPU per frame.
// --benchmark_min_time=S shortens the paced runs to S seconds (the smoke test).
// The paced runs come first: after the manual-clock runs the director's time is
// ahead of the real clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "XAppEntry.h"
#include "XBenchHost.h"
#include "XBenchRatio.h"
#include "platform/JavaSide.h"
#include "platform/ManualClock.h"
#include "platform/Storage.h"

namespace {

using xbench::XHostFrames;

// The host's start on the built edition: package, Java side, surface, SDK ready.
// Empty when it started, else why not.
const std::string& StartHost() {
    static const std::string s_szFailure = []() -> std::string {
        plat::setPackageRoot(XC_BINARY_DIR "/assets");
        plat::setExternalStorageRoot(XC_BINARY_DIR "/bench/host-sdcard");
        XAppEntry::OnLoad(plat::desktopJavaSide());
        if (!XAppEntry::RendererInit(1280, 720))
            return "the host did not start on " XC_BINARY_DIR "/assets (build xc_assets): " +
                   XAppEntry::GetLaunchFailure();
        XAppEntry::OnInitSuc();
        XAppEntry::RendererFrame();
        return std::string();
    }();
    return s_szFailure;
}

bool g_bFailed = false;  // a run could not measure what it names: the program fails

void Fail(benchmark::State& state, const char* szWhy) {
    g_bFailed = true;
    state.SkipWithError(szWhy);
}

bool Started(benchmark::State& state) {
    if (StartHost().empty()) return true;
    Fail(state, StartHost().c_str());
    return false;
}

// The update screen must have been drawn, or the run timed a bare clear.
bool Drew(benchmark::State& state, const XHostFrames& oFrames) {
    if (oFrames.Draws() > 0 || state.iterations() == 0) return true;
    Fail(state, "the update screen drew nothing");
    return false;
}

void RunPaced(benchmark::State& state, bool bOnePixel) {
    if (!Started(state)) return;
    XHostFrames oFrames(state, bOnePixel);
    for (auto _ : state) XAppEntry::RendererFrame();
    const double dWall = oFrames.Wall(), dFrames = double(std::max<int64_t>(1, state.iterations()));
    if (!Drew(state, oFrames) || dWall <= 0) return;
    state.counters["cpu_pct"] = 100.0 * oFrames.Cpu() / dWall;
    state.counters["fps"] = double(state.iterations()) / dWall;
    state.counters["draws"] = double(oFrames.Draws()) / dFrames;
}

// Frames one tick apart on a manual clock. It starts at the real time once and
// only moves on from there, as the director's logic clock must never go back.
void RunManual(benchmark::State& state, bool bOnePixel) {
    if (!Started(state)) return;
    XHostFrames oFrames(state, bOnePixel);
    static plat::ManualClock s_oClock(plat::nowMicros());
    {
        plat::ScopedClock oScope(s_oClock);
        for (auto _ : state) {
            s_oClock.advanceMicros(uint64_t(xbench::kFrame60 * 1e6));
            XAppEntry::RendererFrame();
        }
    }
    if (!Drew(state, oFrames)) return;
    const double dFrames = double(std::max<int64_t>(1, state.iterations()));
    state.counters["cpu_us"] = oFrames.Cpu() / dFrames * 1e6;
    state.counters["draws"] = double(oFrames.Draws()) / dFrames;
}

}  // namespace

int main(int argc, char** argv) {
    // The rasteriser's thread count, fixed whatever the environment says: all
    // its work on the GL thread, as the host runs it.
    setenv("LP_NUM_THREADS", "0", 1);
    const int64_t nFrames = std::max<int64_t>(1, int64_t(xbench::PacedSeconds(argc, argv) * 60));
    for (bool bOnePixel : {false, true})
        benchmark::RegisterBenchmark(bOnePixel ? "BM_Host60fpsOnePixel" : "BM_Host60fps", RunPaced, bOnePixel)
            ->Iterations(nFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Pacing60fps", xbench::RunPacingOnly)
        ->Iterations(nFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    for (bool bOnePixel : {false, true})
        benchmark::RegisterBenchmark(bOnePixel ? "BM_DirectorFrameOnePixel" : "BM_DirectorFrame", RunManual, bOnePixel)
            ->UseRealTime()->Unit(benchmark::kMicrosecond);
    // The library's own share of a whole frame.
    const int nResult = xbench::RunWithRatios(argc, argv, {{"BM_DirectorFrameOnePixel", "BM_DirectorFrame"}});
    return g_bFailed ? 1 : nResult;
}

#pragma once
// What the benchmarks of the running host share: the process's CPU and wall
// clocks, the view that takes the rasteriser's work away (a one-pixel
// viewport), the frames of a run counted from its start, the loop that only
// paces at 60 fps, and the paced runs' length from the command line.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "XRender/XDirector.h"
#include "engine/gl/GLViewBase.h"
#include "engine/gl/RenderStats.h"
#include "platform/Clock.h"

namespace xbench {

constexpr double kFrame60 = 1.0 / 60;

inline double Seconds(clockid_t id) {
    timespec stNow{};
    clock_gettime(id, &stNow);
    return double(stNow.tv_sec) + double(stNow.tv_nsec) * 1e-9;
}

// The real view with the rasteriser's work taken away: the viewport is one
// pixel, nothing is cleared, and each frame is finished so that no work piles up.
class XOnePixelView final : public eng::GLViewBase {
public:
    explicit XOnePixelView(eng::GLViewBase* pView) : m_pView(pView) {}

    void clear() override { glViewport(0, 0, 1, 1); }
    void swapBuffers() override { glFinish(); }
    void end() override { m_pView->end(); }
    eng::Size getDesignResolutionSize() const override { return m_pView->getDesignResolutionSize(); }

private:
    eng::GLViewBase* m_pView;
};

// The started host, drawing through an XOnePixelView for the scope when asked;
// the process's CPU, the wall time and the draw calls from its start.
class XHostFrames {
public:
    XHostFrames(benchmark::State& state, bool bOnePixel)
        : m_pDirector(XDirector::sharedDirector()),
          m_pRealView(m_pDirector ? m_pDirector->getOpenGLView() : nullptr),
          m_oOnePixel(m_pRealView) {
        if (!m_pRealView) {
            state.SkipWithError("no GL view");
            return;
        }
        if (bOnePixel) m_pDirector->setOpenGLView(&m_oOnePixel);
        m_dWall = Seconds(CLOCK_MONOTONIC);
        m_dCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        m_dwDraws = eng::RenderStats::getDrawCalls();
    }
    ~XHostFrames() {
        if (m_pRealView) m_pDirector->setOpenGLView(m_pRealView);
    }
    XHostFrames(const XHostFrames&) = delete;
    XHostFrames& operator=(const XHostFrames&) = delete;

    bool HasView() const { return m_pRealView != nullptr; }
    double Wall() const { return Seconds(CLOCK_MONOTONIC) - m_dWall; }
    double Cpu() const { return Seconds(CLOCK_PROCESS_CPUTIME_ID) - m_dCpu; }
    uint32_t Draws() const { return eng::RenderStats::getDrawCalls() - m_dwDraws; }

private:
    XDirector* m_pDirector;
    eng::GLViewBase* m_pRealView;
    XOnePixelView m_oOnePixel;
    double m_dWall = 0.0, m_dCpu = 0.0;
    uint32_t m_dwDraws = 0;
};

// The floor under the paced runs: a loop that does nothing but sleep out the
// rest of each 1/60 s as the director does; counter cpu_pct.
inline void RunPacingOnly(benchmark::State& state) {
    const double dWall = Seconds(CLOCK_MONOTONIC), dCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        const double dStart = Seconds(CLOCK_MONOTONIC);
        benchmark::DoNotOptimize(dStart);
        plat::sleepMicros(uint64_t((kFrame60 - (Seconds(CLOCK_MONOTONIC) - dStart)) * 1e6));
    }
    const double dSpent = Seconds(CLOCK_MONOTONIC) - dWall;
    if (dSpent > 0) state.counters["cpu_pct"] = 100.0 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - dCpu) / dSpent;
}

// The paced runs' length: 10 s, or the --benchmark_min_time given (the smoke
// run's short one).
inline double PacedSeconds(int argc, char** argv) {
    const char* flag = "--benchmark_min_time=";
    const size_t len = std::strlen(flag);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, len) == 0) return std::min(10.0, std::max(0.0, std::atof(argv[i] + len)));
    return 10.0;
}

}  // namespace xbench

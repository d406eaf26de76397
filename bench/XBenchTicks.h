#pragma once
// The loop of the benchmarks of one logic tick: runs a world's Tick per
// iteration and sets the counters us_per_tick (microseconds a tick) and
// frame_pct (the percentage of a 16.7 ms frame a tick takes).
#include <benchmark/benchmark.h>

#include <chrono>

namespace xbench {

constexpr double kFrameSeconds = 0.0167;

template <class World>
void RunTicks(benchmark::State& state, World& world) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Tick();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double perTick = state.iterations() ? spent.count() / double(state.iterations()) : 0.0;
    state.counters["us_per_tick"] = perTick * 1e6;
    state.counters["frame_pct"] = perTick * 100.0 / kFrameSeconds;
}

}  // namespace xbench

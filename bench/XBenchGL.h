#pragma once
// Set-up shared by the benchmarks that draw on the software rasteriser.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace xbench {

// Both sides of a drawing benchmark run with the same rasteriser threads: 2
// unless the environment sets it. Must run before GL starts, which reads it
// once; the value goes into the report's context.
inline void FixRasteriserThreads() {
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::AddCustomContext("LP_NUM_THREADS", std::getenv("LP_NUM_THREADS"));
}

}  // namespace xbench

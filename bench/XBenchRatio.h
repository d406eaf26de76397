#pragma once
// The main of a benchmark program that compares its own code with alternatives:
// runs the benchmarks and prints, last, one ratio for each (own, other) pair,
// both measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace xbench {

// One line of the end: own's time divided by other's (below 1.0: own is faster).
struct XRatio {
    std::string m_strOwn;
    std::string m_strOther;
};

// Prints the usual table (in colour on a terminal only) and keeps each
// benchmark's real time per iteration in seconds, whatever unit it shows; when
// repeated, the median.
class XRatioReporter : public benchmark::ConsoleReporter {
public:
    XRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            m_mapTime[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    double Time(const std::string& name) const {
        auto it = m_mapTime.find(name);
        return it == m_mapTime.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_mapTime;
};

// Prints "own / other: ratio (Nx as fast)" for each pair whose two benchmarks
// both ran without an error.
inline int RunWithRatios(int argc, char** argv, const std::vector<XRatio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    XRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const XRatio& ratio : ratios) {
        const double own = reporter.Time(ratio.m_strOwn), other = reporter.Time(ratio.m_strOther);
        if (own <= 0 || other <= 0) continue;
        std::printf("%s / %s: %.2f (%.2fx as fast)\n", ratio.m_strOwn.c_str(), ratio.m_strOther.c_str(), own / other,
                    other / own);
    }
    return 0;
}

}  // namespace xbench

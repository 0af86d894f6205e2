#pragma once

// What the benchmarks of the whole way to the screen and to the file share: the 2000 x 2000
// whole set, the engine's time for that image, and a reporter that keeps every benchmark's best
// and median run for the summary lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "render/ColumnEngine.h"

namespace outputbench {

constexpr std::int32_t kSide = 2000;
constexpr int kRenders = 15;

// The default region, -2 - 1.25i with side 2.5, as the renderer samples it.
inline ColumnGrid WholeSet() {
    return ColumnGrid{Corner{-2.0, -1.25}, 2.5 / static_cast<double>(kSide), kSide, kSide};
}

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes every column of the image from the engine and nothing more: the time to compute it.
inline double ComputeMilliseconds(ColumnEngine& engine) {
    const auto start = std::chrono::steady_clock::now();
    ColumnEngine::Job job = engine.Start(WholeSet());
    for (std::int32_t u = 0; u < kSide; ++u) {
        benchmark::DoNotOptimize(job.NextColumn().data());
    }
    return MillisecondsSince(start);
}

// One run: the time the user waits, and the engine's time for the same image measured just
// before it, so that both see the same load on the machine.
struct Timing {
    double ms = 0.0;
    double computeMs = 0.0;
};

// One benchmark made of kRenders single runs; the engine's time shows as the counter compute_ms.
inline void Register(const std::string& name, std::function<Timing()> run) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [run](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const Timing timing = run();
                                         state.SetIterationTime(timing.ms / 1000.0);
                                         state.counters["compute_ms"] = timing.computeMs;
                                     }
                                 })
        ->Iterations(1)
        ->Repetitions(kRenders)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics(
            "best",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->DisplayAggregatesOnly(true);
}

struct Figures {
    double best = 0.0;
    double median = 0.0;
    double computeMedian = 0.0;
};

// Prints the usual table and keeps each benchmark's best and median in milliseconds.
class FiguresReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate) {
                continue;
            }
            const double ms = run.GetAdjustedRealTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            Figures& figures = m_figures[run.run_name.function_name];
            if (run.aggregate_name == "best") {
                figures.best = ms;
            } else if (run.aggregate_name == "median") {
                figures.median = ms;
                const auto compute = run.counters.find("compute_ms");
                figures.computeMedian = compute != run.counters.end() ? compute->second.value : 0;
            }
        }
    }

    Figures Of(const std::string& name) const {
        const auto found = m_figures.find(name);
        return found != m_figures.end() ? found->second : Figures{};
    }

private:
    std::map<std::string, Figures> m_figures;
};

}  // namespace outputbench

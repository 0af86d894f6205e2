#pragma once

// What the benchmarks of the whole way to the screen and to the file share: the 2000 x 2000
// whole set, the engine's time for that image, and single runs timed as the user waits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchFigures.h"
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
    const auto timed = [run](benchmark::State& state) {
        for (auto _ : state) {
            const Timing timing = run();
            state.SetIterationTime(timing.ms / 1000.0);
            state.counters["compute_ms"] = timing.computeMs;
        }
    };
    bench::ReportBest(benchmark::RegisterBenchmark(name.c_str(), timed))
        ->Iterations(1)
        ->Repetitions(kRenders)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace outputbench

// The plain per-pixel loop against the column engine on one thread and on every core, for
// the 2000 x 2000 whole set and a 2000 x 2000 region inside the set; the ratios print last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "render/ColumnEngine.h"
#include "render/EscapeTime.h"

namespace {

constexpr std::int32_t kSize = 2000;

ColumnGrid Square(double left, double top, double side) {
    return ColumnGrid{Corner{left, top}, side / kSize, kSize, kSize};
}

struct Scene {
    const char* name;
    ColumnGrid grid;
    double targetOverScalar;  // what one engine thread must reach against the plain loop
};

const Scene kScenes[] = {
    {"WholeSet", Square(-2.0, -1.25, 2.5), 9.0},
    // Wholly inside the main cardioid: every pixel runs all 100 iterations.
    {"InsideSet", Square(-0.4, -0.2, 0.4), 12.0},
};
constexpr double kTargetPerCore = 0.6;

void ScalarImage(const ColumnGrid& grid, std::vector<std::uint16_t>& image) {
    std::size_t i = 0;
    for (std::int32_t u = 0; u < grid.columns; ++u) {
        for (std::int32_t v = 0; v < grid.rows; ++v) {
            std::int32_t count = 0;
            const double magnitude = MandelbrotIterate(u, v, grid.step, grid.corner, count);
            image[i++] = static_cast<std::uint16_t>(ColorIndexFor(magnitude, count));
        }
    }
}

void EngineImage(ColumnEngine& engine, const ColumnGrid& grid, std::vector<std::uint16_t>& image) {
    ColumnEngine::Job job = engine.Start(grid);
    auto out = image.begin();
    for (std::int32_t u = 0; u < grid.columns; ++u) {
        const std::span<const std::uint16_t> column = job.NextColumn();
        out = std::copy(column.begin(), column.end(), out);
    }
}

void CountPixels(benchmark::State& state, const ColumnGrid& grid) {
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(grid.columns) * grid.rows / 1e6,
                           benchmark::Counter::kIsIterationInvariantRate);
}

void RunScalar(benchmark::State& state, const ColumnGrid& grid) {
    std::vector<std::uint16_t> image(static_cast<std::size_t>(grid.columns) * grid.rows);
    for (auto _ : state) {
        ScalarImage(grid, image);
        benchmark::DoNotOptimize(image.data());
    }
    CountPixels(state, grid);
}

void RunEngine(benchmark::State& state, const ColumnGrid& grid, int threads) {
    ColumnEngine engine(threads);
    std::vector<std::uint16_t> image(static_cast<std::size_t>(grid.columns) * grid.rows);
    for (auto _ : state) {
        EngineImage(engine, grid, image);
        benchmark::DoNotOptimize(image.data());
    }
    CountPixels(state, grid);
    state.counters["threads"] = engine.ThreadCount();
}

int AllThreads() {
    return ColumnEngine(0).ThreadCount();
}

// Prints the usual table and keeps each benchmark's time per image for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            // With repetitions, the fastest one: the least disturbed by other work.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto [entry, added] = m_seconds.emplace(run.run_name.function_name, seconds);
            if (!added) {
                entry->second = std::min(entry->second, seconds);
            }
        }
    }

    void PrintRatios(int threads) const {
        std::printf("\nSpeed-ups, %d threads:\n", threads);
        for (const Scene& scene : kScenes) {
            const std::string name = scene.name;
            const auto scalar = m_seconds.find(name + "/Scalar");
            const auto one = m_seconds.find(name + "/Engine1");
            const auto all = m_seconds.find(name + "/EngineAll");
            if (scalar == m_seconds.end() || one == m_seconds.end() || all == m_seconds.end()) {
                continue;
            }
            const double overScalar = scalar->second / one->second;
            const double perCore = one->second / all->second / threads;
            std::printf("  %-9s one engine thread %5.1fx the plain loop (target %.0fx) %s\n",
                        scene.name, overScalar, scene.targetOverScalar,
                        overScalar >= scene.targetOverScalar ? "met" : "MISSED");
            std::printf("  %-9s all threads %5.1fx one thread = %.2f per core (target %.1f) %s\n",
                        scene.name, one->second / all->second, perCore, kTargetPerCore,
                        perCore >= kTargetPerCore ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

void RegisterScenes(int threads) {
    for (const Scene& scene : kScenes) {
        const std::string name = scene.name;
        const ColumnGrid grid = scene.grid;
        benchmark::internal::Benchmark* runs[] = {
            benchmark::RegisterBenchmark((name + "/Scalar").c_str(), RunScalar, grid),
            benchmark::RegisterBenchmark((name + "/Engine1").c_str(), RunEngine, grid, 1),
            benchmark::RegisterBenchmark((name + "/EngineAll").c_str(), RunEngine, grid, threads),
        };
        for (benchmark::internal::Benchmark* run : runs) {
            run->UseRealTime()->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int threads = AllThreads();
    RegisterScenes(threads);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(threads);
    benchmark::Shutdown();
    return 0;
}

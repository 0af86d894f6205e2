// The plain per-pixel loop against the column engine, with every kernel the machine runs, on one
// thread and on all threads, for the 2000 x 2000 whole set and a 2000 x 2000 region inside the
// set; then the speed-ups and, per kernel, the time against the machine's limit for it; then
// jobs inside the set on all threads of a busy machine, one busy loop on every third processor.
// Then the widest kernel at higher iteration limits, inside the set, on the whole set and in
// seahorse valley, against the plain loop at the same limit.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "render/ColumnEngine.h"
#include "render/EscapeTime.h"

namespace {

using Kernel = ColumnEngine::Kernel;

constexpr std::int32_t kSize = 2000;
// Single runs of the engine, the best of which counts: the least disturbed by other work.
constexpr int kEngineRuns = 40;
constexpr int kScalarRuns = 3;

ColumnGrid Square(double left, double top, double side) {
    return ColumnGrid{Corner{left, top}, side / kSize, kSize, kSize};
}

struct Scene {
    const char* name;
    const char* region;  // as the summary names it
    ColumnGrid grid;
    double targetOverScalar;  // what one engine thread must reach against the plain loop
};

const Scene kScenes[] = {
    {"WholeSet", "whole", Square(-2.0, -1.25, 2.5), 9.0},
    // Wholly inside the main cardioid: every pixel runs all 100 iterations.
    {"InsideSet", "inside", Square(-0.4, -0.2, 0.4), 12.0},
};
constexpr double kTargetPerCore = 0.8;

struct KernelInfo {
    Kernel kernel;
    int width;  // doubles a vector
};
constexpr KernelInfo kKernels[] = {{Kernel::Avx512, 8}, {Kernel::Avx2, 4}, {Kernel::Sse2, 2}};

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

// The iterates the plain loop computes for the whole image: one more than the count for a pixel
// that stopped, all of them for one that did not.
double PlainIterations(const ColumnGrid& grid) {
    double total = 0;
    for (std::int32_t u = 0; u < grid.columns; ++u) {
        for (std::int32_t v = 0; v < grid.rows; ++v) {
            std::int32_t count = 0;
            MandelbrotIterate(u, v, grid.step, grid.corner, count);
            total += count == kDefaultIterationLimit ? count : count + 1;
        }
    }
    return total;
}

void EngineImage(ColumnEngine& engine, const ColumnGrid& grid, std::vector<std::uint16_t>& image) {
    ColumnEngine::Job job = engine.Start(grid);
    auto out = image.begin();
    for (std::int32_t u = 0; u < grid.columns; ++u) {
        const std::span<const std::uint16_t> column = job.NextColumn();
        out = std::copy(column.begin(), column.end(), out);
    }
}

// The clock of this core in cycles a second, from a chain of dependent integer additions, one
// a cycle; the fastest of several runs of rounds thousand additions.
double MeasuredClock(int runs = 20, int rounds = 20000) {
    constexpr int kAdds = 1000;
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        std::uint64_t value = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < rounds; ++round) {
#pragma GCC unroll 1000
            for (int i = 0; i < kAdds; ++i) {
                asm volatile("add $1, %0" : "+r"(value));
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(value);
        best = std::max(best, static_cast<double>(kAdds) * rounds / seconds);
    }
    return best;
}

// The clock of one core while every other thread runs the kernel inside the set: the clock
// all cores keep together, below the one-core clock. Short runs, many of them: with every
// processor busy, a run is often shared with another thread, and the fastest was not.
double MeasuredClockUnderLoad(Kernel kernel, int threads) {
    if (threads < 2) {
        return MeasuredClock();
    }
    std::atomic<bool> done{false};
    std::thread load([&done, kernel, threads] {
        ColumnEngine engine(threads - 1, kernel);
        std::vector<std::uint16_t> image(static_cast<std::size_t>(kSize) * kSize);
        while (!done.load()) {
            EngineImage(engine, kScenes[1].grid, image);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // every thread at work
    const double clock = MeasuredClock(400, 1000);
    done = true;
    load.join();
    return clock;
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

void RunEngine(benchmark::State& state, const ColumnGrid& grid, Kernel kernel, int threads) {
    ColumnEngine engine(threads, kernel);
    std::vector<std::uint16_t> image(static_cast<std::size_t>(grid.columns) * grid.rows);
    EngineImage(engine, grid, image);  // the first job touches the engine's buffers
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

std::string EngineName(const Scene& scene, Kernel kernel, int threads) {
    return std::string(scene.name) + "/" + ColumnEngine::KernelName(kernel) +
           "/threads:" + std::to_string(threads);
}

std::string ScalarName(const Scene& scene) {
    return std::string(scene.name) + "/Scalar";
}

void PrintRatios(const bench::FiguresReporter& reporter, Kernel kernel, int threads) {
    std::printf("\nSpeed-ups, %s kernel, %d threads:\n", ColumnEngine::KernelName(kernel), threads);
    for (const Scene& scene : kScenes) {
        const double scalar = reporter.Of(ScalarName(scene)).best;
        const double one = reporter.Of(EngineName(scene, kernel, 1)).best;
        const double all = reporter.Of(EngineName(scene, kernel, threads)).best;
        if (scalar == 0 || one == 0 || all == 0) {
            continue;
        }
        const double overScalar = scalar / one;
        const double perCore = one / all / threads;
        std::printf("  %-9s one engine thread %5.1fx the plain loop (target %.0fx) %s\n",
                    scene.name, overScalar, scene.targetOverScalar,
                    overScalar >= scene.targetOverScalar ? "met" : "MISSED");
        std::printf("  %-9s all threads %5.1fx one thread = %.2f per core (target %.1f) %s\n",
                    scene.name, one / all, perCore, kTargetPerCore,
                    perCore >= kTargetPerCore ? "met" : "MISSED");
    }
}

// One line per kernel, thread count and region: the best time against the limit, the time
// the machine's adders and multipliers need for the plain loop's iterations at the kernel's
// width, two vector multiplies and two vector adds a cycle, four of each an iteration, at the
// clock of one core for one thread and at the clock all cores keep running the kernel for more.
void PrintLimits(const bench::FiguresReporter& reporter, const std::vector<int>& counts) {
    const double oneCore = MeasuredClock();
    std::printf("\nClock %.2f GHz on one core (dependent additions)\n", oneCore / 1e9);
    for (const KernelInfo& info : kKernels) {
        if (!ColumnEngine::ProcessorRuns(info.kernel)) {
            continue;
        }
        const double allCores = MeasuredClockUnderLoad(info.kernel, counts.back());
        std::printf("Clock %.2f GHz with the %s kernel on every thread\n", allCores / 1e9,
                    ColumnEngine::KernelName(info.kernel));
        for (const int threads : counts) {
            const double clock = threads == 1 ? oneCore : allCores;
            for (const Scene& scene : kScenes) {
                const double best = reporter.Of(EngineName(scene, info.kernel, threads)).best;
                if (best == 0) {
                    continue;
                }
                const double perCycle = info.width / 2.0 * threads;
                const double limit = PlainIterations(scene.grid) / perCycle / clock;
                std::printf(
                    "summary: engine kernel=%s threads=%d region=%s ms=%.2f plain_ms=%.1f "
                    "limit_ms=%.2f\n",
                    ColumnEngine::KernelName(info.kernel), threads, scene.region, best,
                    reporter.Of(ScalarName(scene)).best, limit * 1e3);
            }
        }
    }
}

// The iteration limits of the depth figures, and the regions they are measured on.
constexpr std::int32_t kDepthLimits[] = {100, 1000, 10000};
const Scene kDepthScenes[] = {
    {"InsideSet", "inside", Square(-0.4, -0.2, 0.4), 0},
    {"WholeSet", "whole", Square(-2.0, -1.25, 2.5), 0},
    // Side 1e-5 about -0.7436438870 + 0.1318259043i.
    {"Valley", "valley", Square(-0.7436488870, 0.1318209043, 1e-5), 0},
};
constexpr int kDepthRuns = 10;
// The plain loop at a high limit takes minutes for a whole image: it runs every
// kPlainColumnStride-th column, and its time is scaled up by as much.
constexpr int kPlainColumnStride = 20;

ColumnGrid AtLimit(ColumnGrid grid, std::int32_t limit) {
    grid.iterations = limit;
    return grid;
}

std::string DepthName(const Scene& scene, std::int32_t limit, int threads) {
    return std::string("Depth/") + scene.name + "/iterations:" + std::to_string(limit) +
           "/threads:" + std::to_string(threads);
}

// The plain loop's time for the whole image, from every kPlainColumnStride-th column.
double PlainMilliseconds(const ColumnGrid& grid) {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t sum = 0;
    for (std::int32_t u = 0; u < grid.columns; u += kPlainColumnStride) {
        for (std::int32_t v = 0; v < grid.rows; ++v) {
            std::int32_t count = 0;
            const double magnitude =
                MandelbrotIterate(u, v, grid.step, grid.corner, count, grid.iterations);
            sum += static_cast<std::uint64_t>(ColorIndexFor(magnitude, count, grid.iterations));
        }
    }
    benchmark::DoNotOptimize(sum);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms * kPlainColumnStride;
}

void PrintDepth(const bench::FiguresReporter& reporter, const std::vector<int>& counts) {
    std::printf("\nDepth, %s kernel; the plain loop from every %dth column:\n",
                ColumnEngine::KernelName(ColumnEngine(1).ActiveKernel()), kPlainColumnStride);
    for (const Scene& scene : kDepthScenes) {
        for (const std::int32_t limit : kDepthLimits) {
            if (reporter.Of(DepthName(scene, limit, counts.front())).best == 0) {
                continue;  // not run
            }
            const double plain = PlainMilliseconds(AtLimit(scene.grid, limit));
            for (const int threads : counts) {
                std::printf(
                    "summary: depth region=%s iterations=%d threads=%d ms=%.2f "
                    "plain_ms=%.0f\n",
                    scene.region, limit, threads,
                    reporter.Of(DepthName(scene, limit, threads)).best, plain);
            }
        }
    }
}

// Spins on one processor until told to stop.
class BusyLoop {
public:
    explicit BusyLoop(int processor)
        : m_thread([this] {
              while (!m_bStop.load(std::memory_order_relaxed)) {
              }
          }) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        pthread_setaffinity_np(m_thread.native_handle(), sizeof one, &one);
    }
    ~BusyLoop() {
        m_bStop = true;
        m_thread.join();
    }
    BusyLoop(const BusyLoop&) = delete;
    BusyLoop& operator=(const BusyLoop&) = delete;

private:
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// Jobs inside the set on every thread while a busy loop holds every third processor the
// process may use: the 10th, 50th and 90th percentile of their times.
void PrintBusyMachine(Kernel kernel, int threads) {
    constexpr int kJobs = 100;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    sched_getaffinity(0, sizeof usable, &usable);
    std::vector<std::unique_ptr<BusyLoop>> loops;
    for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &usable) && seen++ % 3 == 0) {
            loops.push_back(std::make_unique<BusyLoop>(cpu));
        }
    }
    ColumnEngine engine(threads, kernel);
    const ColumnGrid grid = kScenes[1].grid;
    std::vector<std::uint16_t> image(static_cast<std::size_t>(grid.columns) * grid.rows);
    EngineImage(engine, grid, image);
    std::vector<double> times;
    for (int job = 0; job < kJobs; ++job) {
        const auto start = std::chrono::steady_clock::now();
        EngineImage(engine, grid, image);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    const auto at = [&times](double share) {
        return times[static_cast<std::size_t>(share * (static_cast<double>(times.size()) - 1))];
    };
    std::printf(
        "\n%zu busy loops\nsummary: engine kernel=%s threads=%d region=inside load=busy "
        "p10_ms=%.2f p50_ms=%.2f p90_ms=%.2f\n",
        loops.size(), ColumnEngine::KernelName(kernel), engine.ThreadCount(), at(0.1), at(0.5),
        at(0.9));
}

void Register(benchmark::internal::Benchmark* run, int repetitions) {
    bench::ReportBest(run)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions);
}

void RegisterDepth(const std::vector<int>& counts) {
    for (const Scene& scene : kDepthScenes) {
        for (const std::int32_t limit : kDepthLimits) {
            for (const int threads : counts) {
                Register(benchmark::RegisterBenchmark(DepthName(scene, limit, threads).c_str(),
                                                      RunEngine, AtLimit(scene.grid, limit),
                                                      Kernel::Automatic, threads),
                         kDepthRuns);
            }
        }
    }
}

void RegisterScenes(const std::vector<int>& counts) {
    for (const Scene& scene : kScenes) {
        const ColumnGrid grid = scene.grid;
        Register(benchmark::RegisterBenchmark(ScalarName(scene).c_str(), RunScalar, grid),
                 kScalarRuns);
        for (const KernelInfo& info : kKernels) {
            if (!ColumnEngine::ProcessorRuns(info.kernel)) {
                std::printf("The %s kernel cannot run here: not measured.\n",
                            ColumnEngine::KernelName(info.kernel));
                continue;
            }
            for (const int threads : counts) {
                Register(
                    benchmark::RegisterBenchmark(EngineName(scene, info.kernel, threads).c_str(),
                                                 RunEngine, grid, info.kernel, threads),
                    kEngineRuns);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int threads = AllThreads();
    const std::vector<int> counts = threads > 1 ? std::vector<int>{1, threads} : std::vector{1};
    RegisterScenes(counts);
    RegisterDepth(counts);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter, ColumnEngine(1).ActiveKernel(), threads);
    PrintLimits(reporter, counts);
    PrintBusyMachine(ColumnEngine(1).ActiveKernel(), threads);
    PrintDepth(reporter, counts);
    benchmark::Shutdown();
    return 0;
}

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <thread>

#include "ReferenceImage.h"
#include "platform/process/ProcessorCount.h"
#include "render/ColumnEngine.h"
#include "render/EscapeTime.h"
#include "support/TestSupport.h"

namespace {

using render_test::FirstDifference;
using render_test::ReferenceIndices;
using testsupport::ScopedVariable;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

ColumnGrid SquareGrid(double left, double top, double side, std::int32_t size,
                      std::int32_t iterations = kDefaultIterationLimit) {
    return ColumnGrid{Corner{left, top}, side / static_cast<double>(size), size, size, iterations};
}

constexpr std::int32_t kNeckRows = 10007;
constexpr double kNeckStep = 2.5 / kNeckRows;
constexpr ColumnGrid kNeckStrip{Corner{-0.75 - kNeckStep, 0.0}, kNeckStep, 3, kNeckRows};

struct ImageCase {
    const char* name;
    ColumnGrid grid;
};

// Sizes that leave the last vector group of each column part-filled.
const ImageCase kImages[] = {
    {"WholeSet1999", SquareGrid(-2.0, -1.25, 2.5, 1999)},
    {"WholeSet7", SquareGrid(-2.0, -1.25, 2.5, 7)},
    {"BoundaryZoom", SquareGrid(-0.7615, -0.0925, 0.012, 301)},
    {"DeepZoom", SquareGrid(-0.743643887037151, 0.131825904205330, 257e-12, 257)},
    {"NegativeSide", SquareGrid(0.5, 1.25, -2.5, 211)},
    {"NaNLeft", SquareGrid(kNaN, -1.25, 2.5, 23)},
    {"NaNTop", SquareGrid(-2.0, kNaN, 2.5, 23)},
    {"NaNSide", SquareGrid(-2.0, -1.25, kNaN, 23)},
    {"InfiniteLeft", SquareGrid(-kInfinity, -1.25, 2.5, 23)},
    {"InfiniteTop", SquareGrid(-2.0, kInfinity, 2.5, 23)},
    {"InfiniteSide", SquareGrid(-2.0, -1.25, kInfinity, 23)},
    // Zooms on the boundary, where the last bits of each operation decide pixels, at odd sizes:
    // in the seahorse valley, then ever closer to i, whose neighbours escape within 100
    // iterates at any depth.
    {"Zoom1e-3", SquareGrid(-0.7436444, 0.1318267, 1e-3, 997)},
    {"Zoom1e-4", SquareGrid(-0.74364439, 0.13182591, 1e-4, 1013)},
    {"Zoom2e-7", SquareGrid(-0.9987e-7, 0.99999990013, 2e-7, 997)},
    {"Zoom1e-10", SquareGrid(-0.4987e-10, 0.99999999995013, 1e-10, 1013)},
    {"Zoom1e-14", SquareGrid(-0.4987e-14, 0.99999999999999501, 1e-14, 997)},
    // Column 512 and row 512 sample -2 + 0i exactly, whose first iterate has |z|^2 = 4.
    {"TipAtMinus2", SquareGrid(-2.0 - 0x1p-11, -0x1p-11, 0x1p-10, 1024)},
    // Up the line through the neck at -0.75, where rows stop after ever more iterates: rows
    // stop at every count, so at every place within the steps between deferred escape tests,
    // beside rows in the same vectors that run on.
    {"StopsAtEveryCount", kNeckStrip},
    // Higher limits, where rows stop late, far apart, and where interior rows repeat an
    // iterate exactly: the whole set, inside it, seahorse valley ever deeper, and beside i.
    {"WholeSet1000", SquareGrid(-2.0, -1.25, 2.5, 211, 1000)},
    {"WholeSet10000", SquareGrid(-2.0, -1.25, 2.5, 97, 10000)},
    {"Inside10000", SquareGrid(-0.4, -0.2, 0.4, 67, 10000)},
    {"Valley1e-5At1000", SquareGrid(-0.74364889, 0.13182091, 1e-5, 149, 1000)},
    {"Valley1e-5At10000", SquareGrid(-0.74364889, 0.13182091, 1e-5, 101, 10000)},
    {"Valley1e-10At10000", SquareGrid(-0.7436438870500, 0.1318259042500, 1e-10, 83, 10000)},
    {"Zoom1e-14At1000", SquareGrid(-0.4987e-14, 0.99999999999999501, 1e-14, 131, 1000)},
    {"StopsAtEveryCountAt1000", ColumnGrid{kNeckStrip.corner, kNeckStrip.step, 2, 1009, 1000}},
    // Down the real axis past the tip at -2, where |c| nears 2, and columns that are not numbers.
    {"TipColumnsAt10000", ColumnGrid{Corner{-2.0 - 1e-7, -1.25}, 2.5 / 997, 3, 997, 10000}},
    {"NaNTopAt1000", SquareGrid(-2.0, kNaN, 2.5, 23, 1000)},
    {"InfiniteSideAt1000", SquareGrid(-2.0, -1.25, kInfinity, 23, 1000)},
};

// The reference of each image is computed once, however many engines compare with it.
const std::vector<std::uint16_t>& ReferenceFor(std::size_t image) {
    static std::map<std::size_t, std::vector<std::uint16_t>> cache;
    auto found = cache.find(image);
    if (found == cache.end()) {
        found = cache.emplace(image, ReferenceIndices(kImages[image].grid)).first;
    }
    return found->second;
}

// The first columns of the image, column after column; the job stops there.
std::vector<std::uint16_t> EngineColumns(ColumnEngine& engine, const ColumnGrid& grid,
                                         std::int32_t columns) {
    std::vector<std::uint16_t> indices;
    ColumnEngine::Job job = engine.Start(grid);
    for (std::int32_t u = 0; u < columns; ++u) {
        const std::span<const std::uint16_t> column = job.NextColumn();
        indices.insert(indices.end(), column.begin(), column.end());
    }
    return indices;
}

std::vector<std::uint16_t> EngineIndices(ColumnEngine& engine, const ColumnGrid& grid) {
    return EngineColumns(engine, grid, grid.columns);
}

struct EngineSetup {
    ColumnEngine::Kernel kernel;
    int threads;
};

// Every kernel is tried where the machine runs it, and skipped with a notice elsewhere.
class EngineMatchesTheScalarLoop : public testing::TestWithParam<EngineSetup> {
protected:
    void SetUp() override {
        if (!ColumnEngine::ProcessorRuns(GetParam().kernel)) {
            GTEST_SKIP() << "this machine cannot run the "
                         << ColumnEngine::KernelName(GetParam().kernel) << " kernel: not tried";
        }
    }
};

TEST_P(EngineMatchesTheScalarLoop, OnEveryPixelOfEveryImage) {
    const EngineSetup setup = GetParam();
    ColumnEngine engine(setup.threads, setup.kernel);
    ASSERT_EQ(engine.ThreadCount(), setup.threads);
    ASSERT_EQ(engine.ActiveKernel(), setup.kernel);
    for (std::size_t i = 0; i < std::size(kImages); ++i) {
        const ImageCase& image = kImages[i];
        EXPECT_EQ(
            FirstDifference(EngineIndices(engine, image.grid), ReferenceFor(i), image.grid.rows),
            "")
            << image.name;
    }
}

TEST(EngineImages, TheNeckStripStopsRowsAtEveryCount) {
    std::vector<bool> seen(kDefaultIterationLimit, false);
    for (std::int32_t u = 0; u < kNeckStrip.columns; ++u) {
        for (std::int32_t v = 0; v < kNeckStrip.rows; ++v) {
            std::int32_t count = 0;
            if (MandelbrotIterate(u, v, kNeckStrip.step, kNeckStrip.corner, count) > 4.0) {
                seen[count] = true;
            }
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

TEST_P(EngineMatchesTheScalarLoop, KeepsTheEdgePixelsThatContractionWouldChange) {
    // At 2000 pixels, (1, 1000) lies on the real axis and (64, 552) ends on magnitude 4; the
    // columns after 64 are not drawn.
    const ColumnGrid grid = SquareGrid(-2.0, -1.25, 2.5, 2000);
    ColumnEngine engine(GetParam().threads, GetParam().kernel);
    const std::vector<std::uint16_t> image = EngineColumns(engine, grid, 65);
    EXPECT_EQ(image[1 * 2000 + 1000], 0);
    EXPECT_EQ(image[64 * 2000 + 552], 0);
}

std::string SetupName(const testing::TestParamInfo<EngineSetup>& setup) {
    return ColumnEngine::KernelName(setup.param.kernel) + std::string("On") +
           std::to_string(setup.param.threads) + "Threads";
}

INSTANTIATE_TEST_SUITE_P(Kernels, EngineMatchesTheScalarLoop,
                         testing::Values(EngineSetup{ColumnEngine::Kernel::Avx512, 1},
                                         EngineSetup{ColumnEngine::Kernel::Avx512, 5},
                                         EngineSetup{ColumnEngine::Kernel::Avx2, 1},
                                         EngineSetup{ColumnEngine::Kernel::Avx2, 5},
                                         EngineSetup{ColumnEngine::Kernel::Sse2, 1},
                                         EngineSetup{ColumnEngine::Kernel::Sse2, 5}),
                         SetupName);

TEST(ColumnEngine, AStoppedJobLeavesTheEngineReadyForTheNext) {
    const ColumnGrid grid = SquareGrid(-2.0, -1.25, 2.5, 150);
    ColumnEngine engine(4);
    {
        ColumnEngine::Job job = engine.Start(grid);
        job.NextColumn();
        job.NextColumn();
        EXPECT_THROW(engine.Start(grid), std::logic_error);
    }
    // A job stopped before its first column, then a whole one.
    { ColumnEngine::Job job = engine.Start(grid); }
    EXPECT_EQ(FirstDifference(EngineIndices(engine, grid), ReferenceIndices(grid), grid.rows), "");
}

TEST(ColumnEngine, AJobAfterItsBuffersWerePreparedGivesTheSameImage) {
    const ColumnGrid grid = SquareGrid(-2.0, -1.25, 2.5, 301);
    ColumnEngine engine(3);
    bool ranAfterwards = false;
    engine.Prepare(grid.columns, grid.rows, [&ranAfterwards] { ranAfterwards = true; });
    EXPECT_EQ(FirstDifference(EngineIndices(engine, grid), ReferenceIndices(grid), grid.rows), "");
    EXPECT_TRUE(ranAfterwards);
    // Prepared for a smaller image, then asked for a larger one.
    engine.Prepare(7, 7);
    const ColumnGrid larger = SquareGrid(-2.0, -1.25, 2.5, 409);
    EXPECT_EQ(FirstDifference(EngineIndices(engine, larger), ReferenceIndices(larger), larger.rows),
              "");
}

// A kernel that writes column * 7 + row, and holds every thread but the test's own at its
// first column until released: a helper that has lost its processor.
struct StandingHelper {
    static inline std::thread::id caller;
    static inline std::atomic<int> held{0};
    static inline std::atomic<bool> released{false};

    static void Kernel(const ColumnGrid& grid, std::int32_t column, const std::uint16_t*,
                       std::uint16_t* indices) {
        if (std::this_thread::get_id() != caller) {
            held.fetch_add(1);
            held.notify_all();
            released.wait(false);
        }
        for (std::int32_t v = 0; v < grid.rows; ++v) {
            indices[v] = static_cast<std::uint16_t>(column * 7 + v);
        }
    }

    StandingHelper() {
        caller = std::this_thread::get_id();
        held = 0;
        released = false;
    }
    ~StandingHelper() { Release(); }
    static void Release() {
        released = true;
        released.notify_all();
    }
};

std::string FirstWrongColumn(ColumnEngine& engine, const ColumnGrid& grid,
                             const std::function<void()>& afterStart = {}) {
    ColumnEngine::Job job = engine.Start(grid);
    if (afterStart) {
        afterStart();
    }
    for (std::int32_t u = 0; u < grid.columns; ++u) {
        const std::span<const std::uint16_t> column = job.NextColumn();
        for (std::int32_t v = 0; v < grid.rows; ++v) {
            if (column[static_cast<std::size_t>(v)] != u * 7 + v) {
                return "column " + std::to_string(u) + " row " + std::to_string(v);
            }
        }
    }
    return "";
}

TEST(ColumnEngine, NeitherTheColumnsNorTheJobsEndWaitForAHelperThatStandsStill) {
    const ColumnGrid grid = SquareGrid(-2.0, -1.25, 2.5, 40);
    ColumnEngine engine(2, &StandingHelper::Kernel);
    const StandingHelper standing;
    // The helper claims the first column and stands there; the caller computes it again.
    EXPECT_EQ(FirstWrongColumn(engine, grid, [] { StandingHelper::held.wait(0); }), "");
    // The job has ended with the helper still at its column, and the next does not wait.
    EXPECT_EQ(FirstWrongColumn(engine, grid), "");
    EXPECT_EQ(StandingHelper::held.load(), 1);
    StandingHelper::Release();
    EXPECT_EQ(FirstWrongColumn(engine, grid), "");
}

TEST(ColumnEngine, SharesItsHelpersAndEndsOnceEachHasLeftTheWork) {
    ColumnEngine engine(4);
    std::atomic<int> arrived{0};
    std::atomic<int> inside{0};
    std::atomic<bool> open{false};
    engine.Share(
        [&] {
            ++inside;
            arrived.fetch_add(1);
            arrived.notify_all();
            open.wait(false);
            --inside;
        },
        [&] {
            for (int seen = arrived.load(); seen < 3; seen = arrived.load()) {
                arrived.wait(seen);
            }
            open = true;
            open.notify_all();
        });
    EXPECT_EQ(inside.load(), 0);
    // Columns after the shared work.
    const ColumnGrid grid = SquareGrid(-2.0, -1.25, 2.5, 60);
    EXPECT_EQ(FirstDifference(EngineIndices(engine, grid), ReferenceIndices(grid), grid.rows), "");
    ColumnEngine::Job job = engine.Start(grid);
    EXPECT_THROW(engine.Share([] {}, [] {}), std::logic_error);
}

TEST(ColumnEngine, RefusesAColumnBeyondTheImage) {
    ColumnEngine engine(2);
    ColumnEngine::Job job = engine.Start(SquareGrid(-2.0, -1.25, 2.5, 1));
    job.NextColumn();
    EXPECT_THROW(job.NextColumn(), std::out_of_range);
}

// The affinity mask is per thread: this one is pinned to a single processor while the engine
// starts.
TEST(ColumnEngine, ZeroThreadsMeansOnePerProcessorTheProcessMayUse) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&one) == 0; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = ColumnEngine().ThreadCount();
    sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(pinned, 1);

    EXPECT_EQ(ColumnEngine().ThreadCount(), platform::UsableProcessorCount());
}

TEST(ColumnEngine, TheAutomaticKernelIsTheWidestTheMachineRuns) {
    const ColumnEngine::Kernel widest =
        ColumnEngine::ProcessorRuns(ColumnEngine::Kernel::Avx512) ? ColumnEngine::Kernel::Avx512
        : ColumnEngine::ProcessorRuns(ColumnEngine::Kernel::Avx2) ? ColumnEngine::Kernel::Avx2
                                                                  : ColumnEngine::Kernel::Sse2;
    EXPECT_EQ(ColumnEngine(1).ActiveKernel(), widest);
    EXPECT_TRUE(ColumnEngine::ProcessorRuns(ColumnEngine::Kernel::Sse2));
}

TEST(ColumnEngine, TheEnvironmentChoosesTheKernelAndTheThreads) {
    {
        const ScopedVariable kernel("TESSARON_KERNEL", "sse2");
        const ScopedVariable threads("TESSARON_THREADS", "3");
        const ColumnEngine engine;
        EXPECT_EQ(engine.ActiveKernel(), ColumnEngine::Kernel::Sse2);
        EXPECT_EQ(engine.ThreadCount(), 3);
        // A count or kernel given in the code wins.
        EXPECT_EQ(ColumnEngine(2, ColumnEngine::Kernel::Sse2).ThreadCount(), 2);
    }
    for (const char* bad : {"0", "257", "x", "4 "}) {
        const ScopedVariable threads("TESSARON_THREADS", bad);
        EXPECT_THROW(ColumnEngine(), std::invalid_argument) << bad;
    }
    for (const char* bad : {"AVX2", "avx", "plain"}) {
        const ScopedVariable kernel("TESSARON_KERNEL", bad);
        EXPECT_THROW(ColumnEngine(1), std::invalid_argument) << bad;
    }
    for (const ColumnEngine::Kernel kernel :
         {ColumnEngine::Kernel::Avx512, ColumnEngine::Kernel::Avx2}) {
        const ScopedVariable named("TESSARON_KERNEL", ColumnEngine::KernelName(kernel));
        if (ColumnEngine::ProcessorRuns(kernel)) {
            EXPECT_EQ(ColumnEngine(1).ActiveKernel(), kernel);
        } else {
            EXPECT_THROW(ColumnEngine(1), std::runtime_error);
        }
    }
}

}  // namespace

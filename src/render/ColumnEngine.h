#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "ColumnGrid.h"
#include "platform/drawing/LargePages.h"

// Computes the palette indices of an image column by column, in SIMD lanes down each column
// and on several threads, giving exactly the indices of the plain per-pixel loop. Helper
// threads compute columns ahead; the caller takes them in order and may stop at any column.
class ColumnEngine {
public:
    // Automatic: the one TESSARON_KERNEL names (auto, avx512, avx2 or sse2), or the widest
    // the processor runs.
    enum class Kernel { Automatic, Avx512, Avx2, Sse2 };

    // threads counts the calling thread, which computes too; 0 means TESSARON_THREADS where it
    // is set, else one per processor the process may use. A bad TESSARON_THREADS or
    // TESSARON_KERNEL throws std::invalid_argument.
    explicit ColumnEngine(int threads = 0);
    // Forces a kernel; throws std::runtime_error when the processor cannot run it.
    ColumnEngine(int threads, Kernel kernel);
    ColumnEngine(const ColumnEngine&) = delete;
    ColumnEngine& operator=(const ColumnEngine&) = delete;
    ~ColumnEngine();

    // Whether this processor and system run the kernel; Automatic always runs.
    static bool ProcessorRuns(Kernel kernel);
    // "avx512", "avx2", "sse2" or "auto".
    static const char* KernelName(Kernel kernel);
    int ThreadCount() const { return static_cast<int>(m_helpers.size()) + 1; }
    Kernel ActiveKernel() const { return m_kernelKind; }

    // One image in progress. Destroying it stops the work: columns not taken are dropped.
    class Job {
    public:
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        ~Job();

        // The indices of the next column, rows top to bottom, valid until the job ends.
        // While a helper is still computing it, the caller computes other columns or waits.
        std::span<const std::uint16_t> NextColumn();

    private:
        friend class ColumnEngine;
        explicit Job(ColumnEngine& engine) : m_engine(engine) {}

        ColumnEngine& m_engine;
        std::int32_t m_nNext = 0;
    };

    // Starts computing the grid's columns; one job at a time (std::logic_error otherwise). A
    // limit outside 100..1,000,000 is taken as 100.
    Job Start(const ColumnGrid& grid);

    // Readies the buffers for a grid of this size on a thread of its own, faulting their pages
    // in, then runs alsoThen there; the caller goes on meanwhile (showing a window, say), and
    // the next Start waits for it. A failure there only leaves the work to Start.
    void Prepare(std::int32_t columns, std::int32_t rows, std::function<void()> alsoThen = {});
    // Waits until a Prepare in progress has ended.
    void AwaitPreparation();

private:
    void StartHelpers(int count);
    void StopHelpers();
    void RunHelper();
    void HelpWithJob();
    // Computes the next column nobody has claimed; false when there is none left.
    bool ComputeUnclaimedColumn();
    std::span<const std::uint16_t> TakeColumn(std::int32_t column);
    void StopJob();
    void SizeBuffers(std::size_t columns, std::size_t rows);
    void BuildEscapeIndex(std::int32_t limit);

    Kernel m_kernelKind;
    ColumnKernel m_kernel;
    // For the limit of the last job: rebuilt only when a job brings another.
    std::vector<std::uint16_t> m_escapeIndex;

    // Fixed while a job runs.
    ColumnGrid m_grid;
    // Column after column; new parts are left unfilled, as every column is written before it is
    // read.
    std::vector<std::uint16_t, platform::LargePageAllocator<std::uint16_t>> m_indices;
    std::unique_ptr<std::atomic<std::int32_t>[]> m_columnReady;
    std::size_t m_nReadyCapacity = 0;

    std::atomic<std::int32_t> m_nNextToClaim{0};
    std::atomic<bool> m_bStopping{false};

    // The job in hand, (serial << 1) | running: helpers wait for it to change, spinning a while
    // first, so that a job soon after another finds them awake.
    std::atomic<std::uint32_t> m_jobState{0};
    std::atomic<int> m_nHelpersInJob{0};  // StopJob waits for it to drop to 0
    std::atomic<bool> m_bShuttingDown{false};
    bool m_bActive = false;  // only the engine's owner starts and stops jobs
    std::vector<std::thread> m_helpers;
    std::thread m_preparation;
};

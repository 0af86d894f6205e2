#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "ColumnGrid.h"

// Computes the palette indices of an image column by column, in SIMD lanes down each column
// and on several threads, giving exactly the indices of the plain per-pixel loop. Helper
// threads compute columns ahead; the caller takes them in order and may stop at any column.
class ColumnEngine {
    struct JobSlot;  // one job's grid and buffers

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
    // Computes with the given kernel function (its kind is Automatic): for trying the
    // scheduling with a kernel that stands still where a test wants it to.
    ColumnEngine(int threads, ColumnKernel kernel);
    ColumnEngine(const ColumnEngine&) = delete;
    ColumnEngine& operator=(const ColumnEngine&) = delete;
    ~ColumnEngine();

    // Whether this processor and system run the kernel; Automatic always runs.
    static bool ProcessorRuns(Kernel kernel);
    // "avx512", "avx2", "sse2" or "auto".
    static const char* KernelName(Kernel kernel);
    int ThreadCount() const { return static_cast<int>(m_helpers.size()) + 1; }
    Kernel ActiveKernel() const { return m_kernelKind; }

    // One image in progress. Destroying it stops the work at once: columns not taken are
    // dropped, and a helper still at a column finishes it into buffers no later job uses.
    class Job {
    public:
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        ~Job();

        // The indices of the next column, rows top to bottom, valid until the job ends.
        // While a helper is still computing it, the caller computes other columns or waits;
        // a helper that takes much longer than a column should is not waited for: the caller
        // computes the column again itself.
        std::span<const std::uint16_t> NextColumn();

    private:
        friend class ColumnEngine;
        Job(ColumnEngine& engine, JobSlot& slot) : m_engine(engine), m_slot(slot) {}

        ColumnEngine& m_engine;
        JobSlot& m_slot;
        std::int32_t m_nNext = 0;
    };

    // Starts computing the grid's columns; one job at a time (std::logic_error otherwise). A
    // limit outside 100..1,000,000 is taken as 100.
    Job Start(const ColumnGrid& grid);

    // Lends the helper threads to other work: each helper that comes runs eachHelper while the
    // calling thread runs onCaller, which must get the work done whether or not any helper
    // comes. Returns once onCaller has and no helper runs eachHelper any more. Not while a job
    // runs (std::logic_error).
    void Share(const std::function<void()>& eachHelper, const std::function<void()>& onCaller);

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
    void Serve(JobSlot& slot);
    // Computes the next column nobody has claimed; false when there is none left.
    bool ComputeUnclaimedColumn(JobSlot& slot);
    std::span<const std::uint16_t> TakeColumn(JobSlot& slot, std::int32_t column);
    // Waits for a claimed column as long as a running helper would take; false when it did not
    // come in that time.
    bool AwaitClaimedColumn(const JobSlot& slot, std::int32_t column) const;
    std::span<const std::uint16_t> ComputeAgain(JobSlot& slot, std::int32_t column);
    static void NoteCallersColumn(JobSlot& slot, std::chrono::steady_clock::time_point start);
    // A slot no helper is in, one with room for this many indices where there is one.
    JobSlot& FreeSlot(std::size_t indices);
    void Publish(JobSlot& slot);
    void Withdraw();
    void StopJob(JobSlot& slot);

    Kernel m_kernelKind;
    ColumnKernel m_kernel;
    // Where the machine has processors to spare, waits spin a while before they sleep.
    bool m_bSpin;

    // Each job's grid and buffers; a helper late with a column of an ended job keeps its slot
    // out of use until it is done, so that the next job need not wait for it.
    std::vector<std::unique_ptr<JobSlot>> m_slots;
    std::atomic<JobSlot*> m_current{nullptr};

    // The work in hand, (serial << 1) | running: helpers wait for it to change, spinning a
    // while first where there are processors to spare, so that a job soon after another finds
    // them awake.
    std::atomic<std::uint32_t> m_jobState{0};
    std::atomic<bool> m_bShuttingDown{false};
    bool m_bActive = false;  // only the engine's owner starts and stops jobs
    std::vector<std::thread> m_helpers;
    std::thread m_preparation;
};

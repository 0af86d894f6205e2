#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "ColumnGrid.h"

// Computes the palette indices of an image column by column, in SIMD lanes down each column
// and on several threads, giving exactly the indices of the plain per-pixel loop. Helper
// threads compute columns ahead; the caller takes them in order and may stop at any column.
class ColumnEngine {
public:
    enum class Kernel { Automatic, Avx2, Sse2 };

    // threads counts the calling thread, which computes too; 0 means one per core.
    explicit ColumnEngine(int threads = 0);
    // Forces a kernel; throws std::runtime_error when the processor cannot run it.
    ColumnEngine(int threads, Kernel kernel);
    ColumnEngine(const ColumnEngine&) = delete;
    ColumnEngine& operator=(const ColumnEngine&) = delete;
    ~ColumnEngine();

    static bool ProcessorHasAvx2();
    int ThreadCount() const { return static_cast<int>(m_helpers.size()) + 1; }
    Kernel ActiveKernel() const { return m_kernelKind; }

    // One image in progress. Destroying it stops the work: columns not taken are dropped.
    class Job {
    public:
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        ~Job();

        // The indices of the next column, rows top to bottom, valid until the next call or
        // the end of the job. Waits while a helper is still computing it.
        std::span<const std::uint16_t> NextColumn();

    private:
        friend class ColumnEngine;
        explicit Job(ColumnEngine& engine) : m_engine(engine) {}

        ColumnEngine& m_engine;
        std::int32_t m_nNext = 0;
    };

    // Starts computing the grid's columns; one job at a time (std::logic_error otherwise).
    Job Start(const ColumnGrid& grid);

private:
    struct Slot {
        std::vector<std::uint16_t> indices;
        std::int32_t column = -1;  // the column whose indices are ready here, or -1
    };

    void RunHelper();
    bool HelperMayClaim() const;
    void ComputeInto(const ColumnGrid& grid, std::int32_t column, Slot& slot) const;
    std::span<const std::uint16_t> TakeColumn(std::int32_t column);
    void StopJob();
    Slot& SlotOf(std::int32_t column) {
        return m_slots[static_cast<std::size_t>(column) % m_slots.size()];
    }

    Kernel m_kernelKind;
    ColumnKernel m_kernel;
    std::array<std::uint16_t, kMaxIterations + 1> m_escapeIndex;

    std::mutex m_mutex;
    std::condition_variable m_workAvailable;  // helpers wait here
    std::condition_variable m_columnDone;     // the caller waits here
    bool m_bShuttingDown = false;
    bool m_bActive = false;
    ColumnGrid m_grid;
    std::int32_t m_nNextToClaim = 0;
    std::int32_t m_nTaken = 0;  // columns before this one are free for reuse
    int m_nInFlight = 0;        // columns helpers are computing right now
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_helpers;
};

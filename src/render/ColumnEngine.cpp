#include "ColumnEngine.h"

#include <algorithm>
#include <stdexcept>

#include "ColumnKernels.h"

namespace {

// How many columns each thread may run ahead of the caller: enough to keep every helper busy
// while the caller waits for a slow column, little memory even at 2000 rows.
constexpr int kColumnsAheadPerThread = 8;
constexpr int kMinColumnsAhead = 16;

int ThreadsToUse(int requested) {
    if (requested > 0) {
        return requested;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

ColumnEngine::Kernel ChooseKernel(ColumnEngine::Kernel requested) {
    if (requested == ColumnEngine::Kernel::Automatic) {
        return ColumnEngine::ProcessorHasAvx2() ? ColumnEngine::Kernel::Avx2
                                                : ColumnEngine::Kernel::Sse2;
    }
    if (requested == ColumnEngine::Kernel::Avx2 && !ColumnEngine::ProcessorHasAvx2()) {
        throw std::runtime_error("This processor has no AVX2.");
    }
    return requested;
}

}  // namespace

ColumnEngine::ColumnEngine(int threads) : ColumnEngine(threads, Kernel::Automatic) {}

ColumnEngine::ColumnEngine(int threads, Kernel kernel)
    : m_kernelKind(ChooseKernel(kernel)),
      m_kernel(m_kernelKind == Kernel::Avx2 ? &ComputeColumnAvx2 : &ComputeColumnSse2) {
    // Any magnitude above 4 gives the index of an escaped pixel.
    for (std::int32_t count = 0; count <= kMaxIterations; ++count) {
        m_escapeIndex[static_cast<std::size_t>(count)] =
            static_cast<std::uint16_t>(ColorIndexFor(8.0, count));
    }
    const int total = ThreadsToUse(threads);
    m_slots.resize(
        static_cast<std::size_t>(std::max(kMinColumnsAhead, kColumnsAheadPerThread * total)));
    m_helpers.reserve(static_cast<std::size_t>(total - 1));
    for (int i = 1; i < total; ++i) {
        m_helpers.emplace_back([this] { RunHelper(); });
    }
}

ColumnEngine::~ColumnEngine() {
    {
        std::lock_guard lock(m_mutex);
        m_bShuttingDown = true;
    }
    m_workAvailable.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

bool ColumnEngine::ProcessorHasAvx2() {
    return __builtin_cpu_supports("avx2");
}

ColumnEngine::Job ColumnEngine::Start(const ColumnGrid& grid) {
    {
        std::lock_guard lock(m_mutex);
        if (m_bActive) {
            throw std::logic_error("A column job is already running.");
        }
        for (Slot& slot : m_slots) {
            slot.indices.resize(static_cast<std::size_t>(std::max(grid.rows, 0)));
            slot.column = -1;
        }
        m_grid = grid;
        m_nNextToClaim = 0;
        m_nTaken = 0;
        m_bActive = true;
    }
    m_workAvailable.notify_all();
    return Job(*this);
}

bool ColumnEngine::HelperMayClaim() const {
    return m_bActive && m_nNextToClaim < m_grid.columns &&
           m_nNextToClaim < m_nTaken + static_cast<std::int32_t>(m_slots.size());
}

void ColumnEngine::RunHelper() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_workAvailable.wait(lock, [this] { return m_bShuttingDown || HelperMayClaim(); });
        if (m_bShuttingDown) {
            return;
        }
        const std::int32_t column = m_nNextToClaim++;
        const ColumnGrid grid = m_grid;
        Slot& slot = SlotOf(column);
        ++m_nInFlight;
        lock.unlock();
        ComputeInto(grid, column, slot);
        lock.lock();
        slot.column = column;
        --m_nInFlight;
        m_columnDone.notify_all();
    }
}

void ColumnEngine::ComputeInto(const ColumnGrid& grid, std::int32_t column, Slot& slot) const {
    m_kernel(grid, column, m_escapeIndex.data(), slot.indices.data());
}

std::span<const std::uint16_t> ColumnEngine::TakeColumn(std::int32_t column) {
    std::unique_lock lock(m_mutex);
    // The caller is done with the previous column, so its slot may take a new one.
    m_nTaken = column;
    m_workAvailable.notify_one();
    Slot& slot = SlotOf(column);
    if (slot.column != column && m_nNextToClaim == column) {
        ++m_nNextToClaim;
        const ColumnGrid grid = m_grid;
        lock.unlock();
        ComputeInto(grid, column, slot);
        lock.lock();
        slot.column = column;
    }
    m_columnDone.wait(lock, [&] { return slot.column == column; });
    return slot.indices;
}

void ColumnEngine::StopJob() {
    std::unique_lock lock(m_mutex);
    m_bActive = false;
    // Helpers write into the slots until they finish the column in hand.
    m_columnDone.wait(lock, [this] { return m_nInFlight == 0; });
}

ColumnEngine::Job::~Job() {
    m_engine.StopJob();
}

std::span<const std::uint16_t> ColumnEngine::Job::NextColumn() {
    if (m_nNext >= m_engine.m_grid.columns) {
        throw std::out_of_range("The job has no further column.");
    }
    return m_engine.TakeColumn(m_nNext++);
}

#include "ColumnEngine.h"

#include <algorithm>
#include <stdexcept>

#include "ColumnKernels.h"
#include "platform/core/ProcessorCount.h"

namespace {

int ThreadsToUse(int requested) {
    if (requested > 0) {
        return requested;
    }
    return platform::UsableProcessorCount();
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
    StartHelpers(ThreadsToUse(threads) - 1);
}

ColumnEngine::~ColumnEngine() {
    StopHelpers();
}

// Should a thread fail to start, those already running are stopped before the error leaves.
void ColumnEngine::StartHelpers(int count) {
    try {
        m_helpers.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            m_helpers.emplace_back([this] { RunHelper(); });
        }
    } catch (...) {
        StopHelpers();
        throw;
    }
}

void ColumnEngine::StopHelpers() {
    {
        std::lock_guard lock(m_mutex);
        m_bShuttingDown = true;
    }
    m_jobStarted.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

bool ColumnEngine::ProcessorHasAvx2() {
    return __builtin_cpu_supports("avx2");
}

ColumnEngine::Job ColumnEngine::Start(const ColumnGrid& grid) {
    std::unique_lock lock(m_mutex);
    if (m_bActive) {
        throw std::logic_error("A column job is already running.");
    }
    m_grid = grid;
    m_grid.columns = std::max(grid.columns, 0);
    m_grid.rows = std::max(grid.rows, 0);
    const auto columns = static_cast<std::size_t>(m_grid.columns);
    m_indices.resize(columns * static_cast<std::size_t>(m_grid.rows));
    if (m_nReadyCapacity < columns) {
        m_columnReady = std::make_unique<std::atomic<std::int32_t>[]>(columns);
        m_nReadyCapacity = columns;
    }
    for (std::size_t i = 0; i < columns; ++i) {
        m_columnReady[i].store(0, std::memory_order_relaxed);
    }
    m_nNextToClaim.store(0, std::memory_order_relaxed);
    m_bStopping.store(false, std::memory_order_relaxed);
    m_bActive = true;
    ++m_nJob;
    lock.unlock();
    m_jobStarted.notify_all();
    return Job(*this);
}

void ColumnEngine::RunHelper() {
    std::uint64_t lastJob = 0;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_jobStarted.wait(lock,
                          [&] { return m_bShuttingDown || (m_bActive && m_nJob != lastJob); });
        if (m_bShuttingDown) {
            return;
        }
        lastJob = m_nJob;
        ++m_nHelpersInJob;
        lock.unlock();
        HelpWithJob();
        lock.lock();
        if (--m_nHelpersInJob == 0) {
            m_helpersIdle.notify_all();
        }
    }
}

void ColumnEngine::HelpWithJob() {
    while (!m_bStopping.load(std::memory_order_relaxed) && ComputeUnclaimedColumn()) {
    }
}

bool ColumnEngine::ComputeUnclaimedColumn() {
    const std::int32_t column = m_nNextToClaim.fetch_add(1, std::memory_order_relaxed);
    if (column >= m_grid.columns) {
        return false;
    }
    const auto rows = static_cast<std::size_t>(m_grid.rows);
    m_kernel(m_grid, column, m_escapeIndex.data(),
             m_indices.data() + static_cast<std::size_t>(column) * rows);
    std::atomic<std::int32_t>& ready = m_columnReady[static_cast<std::size_t>(column)];
    ready.store(1, std::memory_order_release);
    ready.notify_one();
    return true;
}

std::span<const std::uint16_t> ColumnEngine::TakeColumn(std::int32_t column) {
    std::atomic<std::int32_t>& ready = m_columnReady[static_cast<std::size_t>(column)];
    // Rather than wait for a helper, compute columns nobody has claimed yet, the wanted one
    // first when no helper got to it.
    while (ready.load(std::memory_order_acquire) == 0) {
        if (!ComputeUnclaimedColumn()) {
            ready.wait(0, std::memory_order_acquire);
        }
    }
    const auto rows = static_cast<std::size_t>(m_grid.rows);
    return {m_indices.data() + static_cast<std::size_t>(column) * rows, rows};
}

void ColumnEngine::StopJob() {
    m_bStopping.store(true, std::memory_order_relaxed);
    std::unique_lock lock(m_mutex);
    m_bActive = false;
    // Helpers write into the buffers until they finish the column in hand.
    m_helpersIdle.wait(lock, [this] { return m_nHelpersInJob == 0; });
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

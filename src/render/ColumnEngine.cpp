#include "ColumnEngine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "ColumnKernels.h"
#include "ProcessorFeatures.h"
#include "platform/process/ProcessorCount.h"

namespace {

constexpr ColumnEngine::Kernel kKernels[] = {
    ColumnEngine::Kernel::Automatic, ColumnEngine::Kernel::Avx512, ColumnEngine::Kernel::Avx2,
    ColumnEngine::Kernel::Sse2};

int ThreadsToUse(int requested) {
    if (requested > 0) {
        return requested;
    }
    const char* wanted = std::getenv("TESSARON_THREADS");
    if (wanted == nullptr || *wanted == '\0') {
        return platform::UsableProcessorCount();
    }
    const std::string_view text(wanted);
    int threads = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
    if (error != std::errc() || end != text.data() + text.size() || threads < 1 || threads > 256) {
        throw std::invalid_argument("TESSARON_THREADS needs a whole number from 1 to 256.");
    }
    return threads;
}

ColumnEngine::Kernel KernelFromEnvironment() {
    const char* wanted = std::getenv("TESSARON_KERNEL");
    if (wanted == nullptr || *wanted == '\0') {
        return ColumnEngine::Kernel::Automatic;
    }
    for (const ColumnEngine::Kernel kernel : kKernels) {
        if (std::string_view(wanted) == ColumnEngine::KernelName(kernel)) {
            return kernel;
        }
    }
    throw std::invalid_argument("TESSARON_KERNEL must be auto, avx512, avx2 or sse2.");
}

ColumnEngine::Kernel ChooseKernel(ColumnEngine::Kernel requested) {
    if (requested == ColumnEngine::Kernel::Automatic) {
        requested = KernelFromEnvironment();
    }
    if (requested == ColumnEngine::Kernel::Automatic) {
        return ColumnEngine::ProcessorRuns(ColumnEngine::Kernel::Avx512)
                   ? ColumnEngine::Kernel::Avx512
               : ColumnEngine::ProcessorRuns(ColumnEngine::Kernel::Avx2)
                   ? ColumnEngine::Kernel::Avx2
                   : ColumnEngine::Kernel::Sse2;
    }
    if (!ColumnEngine::ProcessorRuns(requested)) {
        throw std::runtime_error(std::string("This processor cannot run the ") +
                                 ColumnEngine::KernelName(requested) + " kernel.");
    }
    return requested;
}

ColumnKernel KernelFunction(ColumnEngine::Kernel kernel) {
    switch (kernel) {
        case ColumnEngine::Kernel::Avx512:
            return &ComputeColumnAvx512;
        case ColumnEngine::Kernel::Avx2:
            return &ComputeColumnAvx2;
        default:
            return &ComputeColumnSse2;
    }
}

// Waits until value differs from old. It spins for about a millisecond first: waking a
// sleeping thread takes far longer than a column, and a job's columns come close together.
template <class T>
void AwaitChange(const std::atomic<T>& value, T old) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    for (unsigned spins = 1; value.load(std::memory_order_acquire) == old; ++spins) {
        __builtin_ia32_pause();
        if (spins % 256 == 0 && std::chrono::steady_clock::now() > deadline) {
            value.wait(old, std::memory_order_acquire);
            return;
        }
    }
}

}  // namespace

ColumnEngine::ColumnEngine(int threads) : ColumnEngine(threads, Kernel::Automatic) {}

ColumnEngine::ColumnEngine(int threads, Kernel kernel)
    : m_kernelKind(ChooseKernel(kernel)), m_kernel(KernelFunction(m_kernelKind)) {
    BuildEscapeIndex(kDefaultIterationLimit);
    StartHelpers(ThreadsToUse(threads) - 1);
}

void ColumnEngine::BuildEscapeIndex(std::int32_t limit) {
    const auto size = static_cast<std::size_t>(limit);
    if (m_escapeIndex.size() == size) {
        return;
    }
    m_escapeIndex.resize(size);
    // Any magnitude above 4 gives the index of an escaped pixel.
    for (std::size_t count = 0; count < size; ++count) {
        m_escapeIndex[count] =
            static_cast<std::uint16_t>(ColorIndexFor(8.0, static_cast<std::int32_t>(count), limit));
    }
}

ColumnEngine::~ColumnEngine() {
    AwaitPreparation();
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
    m_bShuttingDown.store(true);
    m_jobState.fetch_add(2);
    m_jobState.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

bool ColumnEngine::ProcessorRuns(Kernel kernel) {
    switch (kernel) {
        case Kernel::Avx512:
            return ProcessorRunsAvx512();
        case Kernel::Avx2:
            return ProcessorRunsAvx2();
        default:
            return true;  // SSE2 is part of x86-64
    }
}

const char* ColumnEngine::KernelName(Kernel kernel) {
    switch (kernel) {
        case Kernel::Avx512:
            return "avx512";
        case Kernel::Avx2:
            return "avx2";
        case Kernel::Sse2:
            return "sse2";
        default:
            return "auto";
    }
}

ColumnEngine::Job ColumnEngine::Start(const ColumnGrid& grid) {
    if (m_bActive) {
        throw std::logic_error("A column job is already running.");
    }
    AwaitPreparation();
    m_grid = grid;
    m_grid.columns = std::max(grid.columns, 0);
    m_grid.rows = std::max(grid.rows, 0);
    m_grid.iterations = ClampIterationLimit(grid.iterations);
    BuildEscapeIndex(m_grid.iterations);
    const auto columns = static_cast<std::size_t>(m_grid.columns);
    SizeBuffers(columns, static_cast<std::size_t>(m_grid.rows));
    for (std::size_t i = 0; i < columns; ++i) {
        m_columnReady[i].store(0, std::memory_order_relaxed);
    }
    m_nNextToClaim.store(0, std::memory_order_relaxed);
    m_bStopping.store(false, std::memory_order_relaxed);
    m_bActive = true;
    // The next serial, running; the store publishes the job to the helpers.
    m_jobState.store(((m_jobState.load() >> 1) + 1) << 1 | 1u);
    m_jobState.notify_all();
    return Job(*this);
}

void ColumnEngine::SizeBuffers(std::size_t columns, std::size_t rows) {
    m_indices.resize(columns * rows);
    if (m_nReadyCapacity < columns) {
        m_columnReady = std::make_unique<std::atomic<std::int32_t>[]>(columns);
        m_nReadyCapacity = columns;
    }
}

void ColumnEngine::Prepare(std::int32_t columns, std::int32_t rows,
                           std::function<void()> alsoThen) {
    AwaitPreparation();
    if (m_bActive) {
        return;  // the job's buffers are in use
    }
    const auto wantedColumns = static_cast<std::size_t>(std::max(columns, 0));
    const auto wantedRows = static_cast<std::size_t>(std::max(rows, 0));
    try {
        m_preparation = std::thread([this, wantedColumns, wantedRows, alsoThen] {
            try {
                SizeBuffers(wantedColumns, wantedRows);
                // One write a page makes the kernel give the pages now rather than during a job.
                constexpr std::size_t kPerPage = 4096 / sizeof(std::uint16_t);
                for (std::size_t i = 0; i < m_indices.size(); i += kPerPage) {
                    m_indices[i] = 0;
                }
                if (alsoThen) {
                    alsoThen();
                }
            } catch (...) {  // out of memory: Start tries again and reports it
            }
        });
    } catch (const std::system_error&) {  // no thread to spare: Start does the work
    }
}

void ColumnEngine::AwaitPreparation() {
    if (m_preparation.joinable()) {
        m_preparation.join();
    }
}

void ColumnEngine::RunHelper() {
    std::uint32_t served = 0;
    while (true) {
        AwaitChange(m_jobState, served);
        if (m_bShuttingDown.load()) {
            return;
        }
        const std::uint32_t state = m_jobState.load();
        served = state;
        if ((state & 1u) == 0) {
            continue;  // a job came and went
        }
        // Joins only while the job still runs: StopJob's change of state comes either before
        // the check below, or before it reads the count and waits for this helper.
        m_nHelpersInJob.fetch_add(1);
        if (m_jobState.load() == state) {
            HelpWithJob();
        }
        if (m_nHelpersInJob.fetch_sub(1) == 1) {
            m_nHelpersInJob.notify_all();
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
            AwaitChange(ready, 0);
        }
    }
    const auto rows = static_cast<std::size_t>(m_grid.rows);
    return {m_indices.data() + static_cast<std::size_t>(column) * rows, rows};
}

void ColumnEngine::StopJob() {
    m_bStopping.store(true);
    m_jobState.store(m_jobState.load() & ~1u);
    // Helpers write into the buffers until they finish the column in hand.
    for (int inJob = m_nHelpersInJob.load(); inJob != 0; inJob = m_nHelpersInJob.load()) {
        m_nHelpersInJob.wait(inJob);
    }
    m_bActive = false;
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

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
#include "platform/drawing/LargePages.h"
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

using Clock = std::chrono::steady_clock;

// Waits until value differs from old. Where spinning is allowed it spins for about a
// millisecond first: waking a sleeping thread takes far longer than a column, and a job's
// columns come close together.
template <class T>
void AwaitChange(const std::atomic<T>& value, T old, bool spin) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(1);
    for (unsigned spins = 1; spin && value.load(std::memory_order_acquire) == old; ++spins) {
        __builtin_ia32_pause();
        if (spins % 256 == 0 && Clock::now() > deadline) {
            break;
        }
    }
    value.wait(old, std::memory_order_acquire);
}

// With two processors or fewer a spinning thread takes the core another needs: the user
// interface's or the display server's.
bool SpareProcessors() {
    return platform::UsableProcessorCount() > 2;
}

}  // namespace

struct ColumnEngine::JobSlot {
    // Helpers at work in this slot; the slot is reused only once there are none.
    std::atomic<int> users{0};
    // Set for a Share: what the helpers run in place of columns.
    const std::function<void()>* task = nullptr;

    ColumnGrid grid;
    // Column after column; new parts are left unfilled, as every column is written before it
    // is read.
    std::vector<std::uint16_t, platform::LargePageAllocator<std::uint16_t>> indices;
    std::unique_ptr<std::atomic<std::int32_t>[]> ready;
    std::size_t readyCapacity = 0;
    std::atomic<std::int32_t> nextToClaim{0};
    std::atomic<bool> stopping{false};
    // The longest column the caller has computed in this job, in nanoseconds: the caller is
    // running, so its columns show what a column costs here without another program's share.
    std::int64_t callersLongestNs = 0;
    // Columns the caller computed again, as they were not coming; kept for later jobs.
    std::vector<std::vector<std::uint16_t>> again;
    std::size_t againUsed = 0;
    // The palette index of an escape after n iterates, for the job's limit: a slot of its own,
    // as a helper late with a column of an earlier job still reads that job's.
    std::vector<std::uint16_t> escapeIndex;

    // Rebuilt only when a job brings another limit. Any magnitude above 4 gives the index of
    // an escaped pixel.
    void BuildEscapeIndex(std::int32_t limit) {
        const auto size = static_cast<std::size_t>(limit);
        if (escapeIndex.size() == size) {
            return;
        }
        escapeIndex.resize(size);
        for (std::size_t count = 0; count < size; ++count) {
            escapeIndex[count] = static_cast<std::uint16_t>(
                ColorIndexFor(8.0, static_cast<std::int32_t>(count), limit));
        }
    }

    void SizeBuffers(std::size_t columns, std::size_t rows) {
        indices.resize(columns * rows);
        if (readyCapacity < columns) {
            ready = std::make_unique<std::atomic<std::int32_t>[]>(columns);
            readyCapacity = columns;
        }
    }
};

ColumnEngine::ColumnEngine(int threads) : ColumnEngine(threads, Kernel::Automatic) {}

ColumnEngine::ColumnEngine(int threads, Kernel kernel)
    : m_kernelKind(ChooseKernel(kernel)),
      m_kernel(KernelFunction(m_kernelKind)),
      m_bSpin(SpareProcessors()) {
    StartHelpers(ThreadsToUse(threads) - 1);
}

ColumnEngine::ColumnEngine(int threads, ColumnKernel kernel) : ColumnEngine(1, Kernel::Sse2) {
    m_kernelKind = Kernel::Automatic;
    m_kernel = kernel;
    StartHelpers(ThreadsToUse(threads) - 1);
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

ColumnEngine::JobSlot& ColumnEngine::FreeSlot(std::size_t indices) {
    JobSlot* free = nullptr;
    for (const std::unique_ptr<JobSlot>& slot : m_slots) {
        if (slot->users.load() != 0) {
            continue;
        }
        if (slot->indices.capacity() >= indices) {
            return *slot;
        }
        free = free != nullptr ? free : slot.get();
    }
    if (free == nullptr) {
        m_slots.push_back(std::make_unique<JobSlot>());
        free = m_slots.back().get();
    }
    return *free;
}

ColumnEngine::Job ColumnEngine::Start(const ColumnGrid& grid) {
    if (m_bActive) {
        throw std::logic_error("A column job is already running.");
    }
    AwaitPreparation();
    const auto columns = static_cast<std::size_t>(std::max(grid.columns, 0));
    const auto rows = static_cast<std::size_t>(std::max(grid.rows, 0));
    JobSlot& slot = FreeSlot(columns * rows);
    slot.task = nullptr;
    slot.grid = grid;
    slot.grid.columns = static_cast<std::int32_t>(columns);
    slot.grid.rows = static_cast<std::int32_t>(rows);
    slot.grid.iterations = ClampIterationLimit(grid.iterations);
    slot.BuildEscapeIndex(slot.grid.iterations);
    slot.SizeBuffers(columns, rows);
    for (std::size_t i = 0; i < columns; ++i) {
        slot.ready[i].store(0, std::memory_order_relaxed);
    }
    slot.nextToClaim.store(0, std::memory_order_relaxed);
    slot.stopping.store(false, std::memory_order_relaxed);
    slot.callersLongestNs = 0;
    slot.againUsed = 0;
    Publish(slot);
    return Job(*this, slot);
}

// The next serial, running; the store publishes the slot to the helpers.
void ColumnEngine::Publish(JobSlot& slot) {
    m_bActive = true;
    m_current.store(&slot);
    m_jobState.store(((m_jobState.load() >> 1) + 1) << 1 | 1u);
    m_jobState.notify_all();
}

// Helpers that have not joined yet stay out from now on.
void ColumnEngine::Withdraw() {
    m_jobState.store(m_jobState.load() & ~1u);
    m_bActive = false;
}

void ColumnEngine::Share(const std::function<void()>& eachHelper,
                         const std::function<void()>& onCaller) {
    if (m_bActive) {
        throw std::logic_error("A column job is running.");
    }
    AwaitPreparation();
    JobSlot& slot = FreeSlot(0);
    slot.task = &eachHelper;
    Publish(slot);
    // The helpers run eachHelper until it returns, also when onCaller throws.
    struct Ending {
        ColumnEngine& engine;
        JobSlot& slot;
        ~Ending() {
            engine.Withdraw();
            for (int users = slot.users.load(); users != 0; users = slot.users.load()) {
                slot.users.wait(users);
            }
        }
    } ending{*this, slot};
    onCaller();
}

void ColumnEngine::Prepare(std::int32_t columns, std::int32_t rows,
                           std::function<void()> alsoThen) {
    AwaitPreparation();
    if (m_bActive) {
        return;  // the job's buffers are in use
    }
    const auto wantedColumns = static_cast<std::size_t>(std::max(columns, 0));
    const auto wantedRows = static_cast<std::size_t>(std::max(rows, 0));
    JobSlot* slot = nullptr;
    try {
        slot = &FreeSlot(wantedColumns * wantedRows);
        m_preparation = std::thread([slot, wantedColumns, wantedRows, alsoThen] {
            try {
                slot->SizeBuffers(wantedColumns, wantedRows);
                // One write a page makes the kernel give the pages now rather than during a job.
                constexpr std::size_t kPerPage = 4096 / sizeof(std::uint16_t);
                for (std::size_t i = 0; i < slot->indices.size(); i += kPerPage) {
                    slot->indices[i] = 0;
                }
                if (alsoThen) {
                    alsoThen();
                }
            } catch (...) {  // out of memory: Start tries again and reports it
            }
        });
    } catch (const std::exception&) {  // no memory or thread to spare: Start does the work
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
        AwaitChange(m_jobState, served, m_bSpin);
        if (m_bShuttingDown.load()) {
            return;
        }
        const std::uint32_t state = m_jobState.load();
        served = state;
        if ((state & 1u) == 0) {
            continue;  // a job came and went
        }
        // Joins only while the work still runs: a slot is taken again only when nobody is in
        // it, and once it is, the work of this state has ended and the check below fails.
        JobSlot& slot = *m_current.load();
        slot.users.fetch_add(1);
        if (m_jobState.load() == state) {
            Serve(slot);
        }
        if (slot.users.fetch_sub(1) == 1) {
            slot.users.notify_all();
        }
    }
}

void ColumnEngine::Serve(JobSlot& slot) {
    if (slot.task != nullptr) {
        (*slot.task)();
        return;
    }
    while (!slot.stopping.load(std::memory_order_relaxed) && ComputeUnclaimedColumn(slot)) {
    }
}

bool ColumnEngine::ComputeUnclaimedColumn(JobSlot& slot) {
    const std::int32_t column = slot.nextToClaim.fetch_add(1, std::memory_order_relaxed);
    if (column >= slot.grid.columns) {
        return false;
    }
    const auto rows = static_cast<std::size_t>(slot.grid.rows);
    m_kernel(slot.grid, column, slot.escapeIndex.data(),
             slot.indices.data() + static_cast<std::size_t>(column) * rows);
    // The caller polls it: a sleeping caller would wake later than the column takes.
    slot.ready[static_cast<std::size_t>(column)].store(1, std::memory_order_release);
    return true;
}

std::span<const std::uint16_t> ColumnEngine::TakeColumn(JobSlot& slot, std::int32_t column) {
    std::atomic<std::int32_t>& ready = slot.ready[static_cast<std::size_t>(column)];
    // Rather than wait for a helper, compute columns nobody has claimed yet, the wanted one
    // first when no helper got to it.
    while (ready.load(std::memory_order_acquire) == 0) {
        const auto start = Clock::now();
        const bool computed = ComputeUnclaimedColumn(slot);
        if (!computed && !AwaitClaimedColumn(slot, column)) {
            return ComputeAgain(slot, column);
        }
        if (computed) {
            NoteCallersColumn(slot, start);
        }
    }
    const auto rows = static_cast<std::size_t>(slot.grid.rows);
    return {slot.indices.data() + static_cast<std::size_t>(column) * rows, rows};
}

// A running helper finishes a column within about the longest the caller has computed; one
// that takes three times that has most likely lost its processor to another program.
bool ColumnEngine::AwaitClaimedColumn(const JobSlot& slot, std::int32_t column) const {
    const std::atomic<std::int32_t>& ready = slot.ready[static_cast<std::size_t>(column)];
    const auto patience = std::chrono::nanoseconds(3 * slot.callersLongestNs + 20'000);
    const auto deadline = Clock::now() + patience;
    for (unsigned polls = 1; ready.load(std::memory_order_acquire) == 0; ++polls) {
        if (m_bSpin) {
            __builtin_ia32_pause();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(10));
        }
        if ((!m_bSpin || polls % 64 == 0) && Clock::now() > deadline) {
            return false;
        }
    }
    return true;
}

// Into a buffer of the caller's own, as the helper that claimed the column still writes its
// place in the job's buffer.
std::span<const std::uint16_t> ColumnEngine::ComputeAgain(JobSlot& slot, std::int32_t column) {
    if (slot.againUsed == slot.again.size()) {
        slot.again.emplace_back();
    }
    std::vector<std::uint16_t>& place = slot.again[slot.againUsed++];
    place.resize(static_cast<std::size_t>(slot.grid.rows));
    const auto start = Clock::now();
    m_kernel(slot.grid, column, slot.escapeIndex.data(), place.data());
    NoteCallersColumn(slot, start);
    return place;
}

// Where helpers took every column before the caller computed one, the first it computes
// again sets the patience for the next.
void ColumnEngine::NoteCallersColumn(JobSlot& slot, Clock::time_point start) {
    slot.callersLongestNs =
        std::max(slot.callersLongestNs, std::chrono::nanoseconds(Clock::now() - start).count());
}

void ColumnEngine::StopJob(JobSlot& slot) {
    slot.stopping.store(true);
    Withdraw();
}

ColumnEngine::Job::~Job() {
    m_engine.StopJob(m_slot);
}

std::span<const std::uint16_t> ColumnEngine::Job::NextColumn() {
    if (m_nNext >= m_slot.grid.columns) {
        throw std::out_of_range("The job has no further column.");
    }
    return m_engine.TakeColumn(m_slot, m_nNext++);
}

#include "LargePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The large block freed last, kept for the next request of the same length: an image made in
// place of the one just dropped then finds its pages in memory instead of faulting fresh ones.
struct SpareBlock {
    std::mutex mutex;
    void* block = nullptr;
    std::size_t length = 0;
};

SpareBlock& Spare() {
    static SpareBlock spare;
    return spare;
}

// Maps one huge page more than asked, then gives back what lies outside the aligned block.
void* MapAligned(std::size_t length) {
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (const std::size_t tail = start + kHugePage - aligned; tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    }
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, length, MADV_HUGEPAGE);  // a hint: where the kernel declines, pages stay small
    return block;
}

// Swaps the spare block for the given one, which may be none.
std::pair<void*, std::size_t> ExchangeSpare(void* block, std::size_t length) {
    SpareBlock& spare = Spare();
    const std::lock_guard lock(spare.mutex);
    const std::pair<void*, std::size_t> previous{spare.block, spare.length};
    spare.block = block;
    spare.length = length;
    return previous;
}

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes < kHugePage) {
        return ::operator new(bytes);
    }
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (length < bytes || length + kHugePage < length) {
        throw std::bad_alloc();
    }
    const auto [spare, spareLength] = ExchangeSpare(nullptr, 0);
    if (spare != nullptr && spareLength == length) {
        return spare;
    }
    if (spare != nullptr) {
        munmap(spare, spareLength);
    }
    return MapAligned(length);
}

void FreeLarge(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (bytes < kHugePage) {
        ::operator delete(block);
        return;
    }
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const auto [previous, previousLength] = ExchangeSpare(block, length);
    if (previous != nullptr) {
        munmap(previous, previousLength);
    }
}

void PrepareLarge(std::size_t bytes) {
    if (bytes < kHugePage) {
        return;
    }
    void* block = AllocateLarge(bytes);
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // One write a page is enough to make the kernel give the page now.
    for (std::size_t offset = 0; offset < length; offset += 4096) {
        static_cast<volatile char*>(block)[offset] = 0;
    }
    FreeLarge(block, bytes);
}

}  // namespace platform

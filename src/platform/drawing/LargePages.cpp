#include "LargePages.h"

#include <sys/mman.h>

#include <mutex>
#include <utility>

namespace platform {
namespace {

// From this size on a block is mapped by itself, so that freeing it gives its pages back.
constexpr std::size_t kLargeBlock = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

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

// Small pages: faulting transparent huge pages in can stall for tens of milliseconds while the
// kernel compacts memory for them, where small pages cost a steady few.
void* MapBlock(std::size_t length) {
    void* mapped =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return mapped;
}

// Whole pages, for the spare block's comparison and munmap.
std::size_t LengthOf(std::size_t bytes) {
    return (bytes + kPage - 1) / kPage * kPage;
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
    if (bytes < kLargeBlock) {
        return ::operator new(bytes);
    }
    const std::size_t length = LengthOf(bytes);
    if (length < bytes) {
        throw std::bad_alloc();
    }
    const auto [spare, spareLength] = ExchangeSpare(nullptr, 0);
    if (spare != nullptr && spareLength == length) {
        return spare;
    }
    if (spare != nullptr) {
        munmap(spare, spareLength);
    }
    return MapBlock(length);
}

void FreeLarge(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (bytes < kLargeBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t length = LengthOf(bytes);
    const auto [previous, previousLength] = ExchangeSpare(block, length);
    if (previous != nullptr) {
        munmap(previous, previousLength);
    }
}

void PrepareLarge(std::size_t bytes) {
    if (bytes < kLargeBlock) {
        return;
    }
    void* block = AllocateLarge(bytes);
    const std::size_t length = LengthOf(bytes);
    // One write a page is enough to make the kernel give the page now.
    for (std::size_t offset = 0; offset < length; offset += kPage) {
        static_cast<volatile char*>(block)[offset] = 0;
    }
    FreeLarge(block, bytes);
}

}  // namespace platform

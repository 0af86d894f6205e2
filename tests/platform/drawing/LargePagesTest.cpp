/*
 * Checks that a large block prepared ahead is handed to the next request of its size with all its
 * pages already resident, by asking the kernel which pages are in memory.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "platform/drawing/LargePages.h"

namespace {

constexpr std::size_t kImageBytes = 2000 * 2000 * 4;

// How many of the block's pages are in memory.
std::size_t ResidentPages(void* block, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // mincore fills one byte per page, a last partial page included, so the count rounds up: with
    // 4096-byte pages, 16000000 bytes need 3907 entries.
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(block, bytes, resident.data()) != 0) {
        return 0;
    }
    std::size_t count = 0;
    for (const unsigned char flags : resident) {
        // Only the lowest bit of each byte tells whether the page is resident.
        count += flags & 1u;
    }
    return count;
}

TEST(LargePages, APreparedBlockServesTheNextRequestOfItsSizeWithItsPagesInMemory) {
    const auto pages = (kImageBytes + static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) - 1) /
                       static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* kept = platform::AllocateLarge(kImageBytes);  // whatever block was kept, if any
    void* fresh = platform::AllocateLarge(kImageBytes);
    EXPECT_LT(ResidentPages(fresh, kImageBytes), pages);
    platform::PrepareLarge(kImageBytes);
    void* prepared = platform::AllocateLarge(kImageBytes);
    EXPECT_EQ(ResidentPages(prepared, kImageBytes), pages);
    platform::FreeLarge(prepared, kImageBytes);
    platform::FreeLarge(fresh, kImageBytes);
    platform::FreeLarge(kept, kImageBytes);
}

}  // namespace

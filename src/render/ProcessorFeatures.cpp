/*
 * Answers whether AVX2 or AVX-512 code can run here, from three words that one helper reads afresh
 * on each call. A word that cannot be read stays zero, so a missing CPUID leaf or a system without
 * XGETBV turns the answer to false instead of failing. Nothing is kept between calls, so the two
 * questions can be asked in either order.
 */
#include "ProcessorFeatures.h"

#include <cpuid.h>

#include <cstdint>

namespace {

constexpr unsigned kLeaf1Avx = 1u << 28;
constexpr unsigned kLeaf1OsXsave = 1u << 27;
constexpr unsigned kLeaf1Popcnt = 1u << 23;
constexpr unsigned kLeaf7Avx2 = 1u << 5;
constexpr unsigned kLeaf7Avx512F = 1u << 16;
constexpr unsigned kLeaf7Avx512Dq = 1u << 17;
constexpr unsigned kLeaf7Avx512Bw = 1u << 30;
constexpr unsigned kLeaf7Avx512Vl = 1u << 31;
// XCR0: the SSE and AVX register state, then the mask registers and both halves of zmm.
constexpr std::uint64_t kAvxState = 0x6;
constexpr std::uint64_t kAvx512State = 0xE6;

struct Features {
    unsigned leaf1Ecx = 0;
    unsigned leaf7Ebx = 0;
    std::uint64_t savedState = 0;  // XCR0, where the system lets XGETBV read it
};

Features ReadFeatures() {
    Features features;
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &features.leaf1Ecx, &edx) == 0) {
        return features;
    }
    unsigned ecx = 0;
    if (__get_cpuid_count(7, 0, &eax, &features.leaf7Ebx, &ecx, &edx) == 0) {
        features.leaf7Ebx = 0;
    }
    if ((features.leaf1Ecx & kLeaf1OsXsave) != 0) {
        unsigned low = 0;
        unsigned high = 0;
        // XGETBV raises an invalid-opcode fault unless the system has set OSXSAVE, hence the test
        // above. ECX = 0 selects XCR0, which comes back in EDX:EAX.
        asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        features.savedState = (static_cast<std::uint64_t>(high) << 32) | low;
    }
    return features;
}

// All the wanted bits must be set, not just one: bits 0b01 against wanted 0b11 gives false.
bool Has(unsigned bits, unsigned wanted) {
    return (bits & wanted) == wanted;
}

}  // namespace

bool ProcessorRunsAvx2() {
    const Features f = ReadFeatures();
    return Has(f.leaf1Ecx, kLeaf1Avx) && Has(f.leaf7Ebx, kLeaf7Avx2) &&
           (f.savedState & kAvxState) == kAvxState;
}

bool ProcessorRunsAvx512() {
    const Features f = ReadFeatures();
    // The AVX-512 kernel also counts stopped lanes with POPCNT.
    return Has(f.leaf7Ebx, kLeaf7Avx512F | kLeaf7Avx512Dq | kLeaf7Avx512Bw | kLeaf7Avx512Vl) &&
           Has(f.leaf1Ecx, kLeaf1Popcnt) && (f.savedState & kAvx512State) == kAvx512State;
}

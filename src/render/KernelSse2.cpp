#include <emmintrin.h>

#include "ColumnKernels.h"
#include "VectorKernel.h"

namespace {

struct Sse2Ops {
    using Vec = __m128d;
    // All-one lanes where a comparison holds.
    using Mask = __m128d;
    static constexpr int kLanes = 2;
    static constexpr int kVectorsInFlight = 5;
    // Each vector tests its own escapes: a shared test would need more than 16 registers.
    static constexpr int kVectorsPerTest = 1;
    // Every step tests its escapes.
    static constexpr int kStepsPerTest = 1;

    static Vec Splat(double value) { return _mm_set1_pd(value); }
    static Vec Load(const double* from) { return _mm_load_pd(from); }
    static void Store(double* to, Vec v) { _mm_store_pd(to, v); }
    static Vec Add(Vec a, Vec b) { return _mm_add_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm_sub_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm_mul_pd(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_pd(a, b); }
    // Where a >= b, or a > b; false for NaN.
    static Mask AtLeast(Vec a, Vec b) { return _mm_cmpge_pd(a, b); }
    static Mask Above(Vec a, Vec b) { return _mm_cmpgt_pd(a, b); }
    static int Bits(Mask m) { return _mm_movemask_pd(m); }
    static Mask Both(Mask a, Mask b) { return _mm_and_pd(a, b); }
    // Where a and b have the same 64 bits: both 32-bit halves of the lane equal.
    static Mask SameBits(Vec a, Vec b) {
        const __m128i halves = _mm_cmpeq_epi32(_mm_castpd_si128(a), _mm_castpd_si128(b));
        const __m128i swapped = _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1));
        return _mm_castsi128_pd(_mm_and_si128(halves, swapped));
    }
    // All-one bits are a NaN.
    static Vec Retire(Vec v, Mask m) { return Or(v, m); }
    static void StoreEscapes(std::uint16_t* indices, int lanes, Mask beyond,
                             std::uint16_t escapedIndex) {
        vector_kernel::StoreLaneByLane<Sse2Ops>(indices, lanes, Bits(beyond), escapedIndex);
    }
};

}  // namespace

void ComputeColumnSse2(const ColumnGrid& grid, std::int32_t column,
                       const std::uint16_t* escapeIndex, std::uint16_t* indices) {
    vector_kernel::ComputeColumn<Sse2Ops>(grid, column, escapeIndex, indices);
}

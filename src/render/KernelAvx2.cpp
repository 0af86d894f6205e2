// Built with -mavx2; only reached when the processor has AVX2.
#include <immintrin.h>

#include "ColumnKernels.h"
#include "VectorKernel.h"

namespace {

struct Avx2Ops {
    using Vec = __m256d;
    // All-one lanes where a comparison holds.
    using Mask = __m256d;
    static constexpr int kLanes = 4;
    static constexpr int kVectorsInFlight = 5;
    // Each vector tests its own escapes: a shared test would need more than 16 registers.
    static constexpr int kVectorsPerTest = 1;
    // Every step tests its escapes.
    static constexpr int kStepsPerTest = 1;

    static Vec Splat(double value) { return _mm256_set1_pd(value); }
    static Vec Load(const double* from) { return _mm256_load_pd(from); }
    static void Store(double* to, Vec v) { _mm256_store_pd(to, v); }
    static Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_pd(a, b); }
    // Where a >= b, or a > b; false for NaN.
    static Mask AtLeast(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static Mask Above(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static int Bits(Mask m) { return _mm256_movemask_pd(m); }
    static Mask Both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    // Where a and b have the same 64 bits.
    static Mask SameBits(Vec a, Vec b) {
        return _mm256_castsi256_pd(
            _mm256_cmpeq_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
    }
    // All-one bits are a NaN.
    static Vec Retire(Vec v, Mask m) { return Or(v, m); }
    static void StoreEscapes(std::uint16_t* indices, int lanes, Mask beyond,
                             std::uint16_t escapedIndex) {
        vector_kernel::StoreLaneByLane<Avx2Ops>(indices, lanes, Bits(beyond), escapedIndex);
    }
};

}  // namespace

void ComputeColumnAvx2(const ColumnGrid& grid, std::int32_t column,
                       const std::uint16_t* escapeIndex, std::uint16_t* indices) {
    vector_kernel::ComputeColumn<Avx2Ops>(grid, column, escapeIndex, indices);
}

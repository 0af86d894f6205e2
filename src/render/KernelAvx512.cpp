// Built with the AVX-512 F, DQ, BW and VL flags and POPCNT; only reached when the processor and
// the operating system support them.
#include <immintrin.h>

#include "ColumnKernels.h"
#include "VectorKernel.h"

namespace {

struct Avx512Ops {
    using Vec = __m512d;
    using Mask = __mmask8;
    static constexpr int kLanes = 8;
    // 32 registers hold x and y of eight vectors besides the constants.
    static constexpr int kVectorsInFlight = 8;
    // Two vectors share one test of their escapes (one KORTEST of both masks).
    static constexpr int kVectorsPerTest = 2;
    // Escapes are tested every eighth step, and the steps redone where one escaped.
    static constexpr int kStepsPerTest = 8;

    static Vec Splat(double value) { return _mm512_set1_pd(value); }
    static Vec Load(const double* from) { return _mm512_load_pd(from); }
    static void Store(double* to, Vec v) { _mm512_store_pd(to, v); }
    static Vec Add(Vec a, Vec b) { return _mm512_add_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm512_sub_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm512_or_pd(a, b); }
    // Where a >= b, or a > b; false for NaN.
    static Mask AtLeast(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    static Mask Above(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    // Where a >= b or either is NaN, among the given lanes only.
    static Mask NotBelow(int lanes, Vec a, Vec b) {
        return _mm512_mask_cmp_pd_mask(static_cast<Mask>(lanes), a, b, _CMP_NLT_UQ);
    }
    static int Bits(Mask m) { return m; }
    static Mask FromBits(int bits) { return static_cast<Mask>(bits); }
    // Where a and b have the same 64 bits, among the given lanes only.
    static Mask SameBitsAmong(int lanes, Vec a, Vec b) {
        return _mm512_mask_cmpeq_epi64_mask(static_cast<Mask>(lanes), _mm512_castpd_si512(a),
                                            _mm512_castpd_si512(b));
    }
    // Whether a lane of either mask is set.
    static bool AnyLane(Mask a, Mask b) { return _kortestz_mask8_u8(a, b) == 0; }
    static Vec Retire(Vec v, Mask m) {
        return _mm512_mask_mov_pd(v, m, _mm512_castsi512_pd(_mm512_set1_epi64(-1)));
    }
    // One masked store of the eight 16-bit indices: escapedIndex where beyond 4, else 0.
    static void StoreEscapes(std::uint16_t* indices, int lanes, Mask beyond,
                             std::uint16_t escapedIndex) {
        const __m128i values = _mm_maskz_set1_epi16(beyond, static_cast<short>(escapedIndex));
        _mm_mask_storeu_epi16(indices, static_cast<__mmask8>(lanes), values);
    }
};

}  // namespace

void ComputeColumnAvx512(const ColumnGrid& grid, std::int32_t column,
                         const std::uint16_t* escapeIndex, std::uint16_t* indices) {
    vector_kernel::ComputeColumn<Avx512Ops>(grid, column, escapeIndex, indices);
}

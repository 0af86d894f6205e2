#pragma once

// Steps that test every iterate before computing the next, as the plain loop. Part of the
// column kernel (VectorKernel.h).

#include <cstdint>

#include "KernelGroupRun.h"

namespace vector_kernel {

// One checked step of vectors j and j + 1 (or j alone, the last of an odd count), sharing one
// test of their escapes: fewer branches, and each taken one handles both. The pair's next
// iterates are computed first; lanes that stopped at this step then become NaN, which never
// escapes again.
template <class Ops>
[[gnu::always_inline]] inline void CheckedPairStep(GroupRun<Ops>& run, int j, std::int32_t count) {
    using Vec = typename Ops::Vec;
    using Mask = typename Ops::Mask;
    const int k = j + 1 < Ops::kVectorsInFlight ? j + 1 : j;
    Vec* x = run.x;
    Vec* y = run.y;
    // x*x and y*y serve both the escape test of this iterate and the next iterate.
    const Vec xxJ = Ops::Mul(x[j], x[j]);
    const Vec yyJ = Ops::Mul(y[j], y[j]);
    const Vec xxK = Ops::Mul(x[k], x[k]);
    const Vec yyK = Ops::Mul(y[k], y[k]);
    const Vec magnitudeJ = Ops::Add(xxJ, yyJ);
    const Vec magnitudeK = Ops::Add(xxK, yyK);
    const Mask stoppedJ = Ops::AtLeast(magnitudeJ, run.four);
    const Mask stoppedK = Ops::AtLeast(magnitudeK, run.four);
    y[j] = Ops::Add(Ops::Mul(Ops::Mul(x[j], run.two), y[j]), RowCi(run, j));
    x[j] = Ops::Add(Ops::Sub(xxJ, yyJ), run.cr);
    if (k != j) {
        y[k] = Ops::Add(Ops::Mul(Ops::Mul(x[k], run.two), y[k]), RowCi(run, k));
        x[k] = Ops::Add(Ops::Sub(xxK, yyK), run.cr);
    }
    if (__builtin_expect(Ops::AnyLane(stoppedJ, stoppedK), 0)) {
        RecordStops(run, j, magnitudeJ, stoppedJ, count);
        if (k != j) {
            RecordStops(run, k, magnitudeK, stoppedK, count);
        }
    }
}

// One checked step of vector j with a test of its own.
template <class Ops>
[[gnu::always_inline]] inline void CheckedVectorStep(GroupRun<Ops>& run, int j,
                                                     std::int32_t count) {
    using Vec = typename Ops::Vec;
    using Mask = typename Ops::Mask;
    Vec* x = run.x;
    Vec* y = run.y;
    // x*x and y*y serve both the escape test of this iterate and the next iterate.
    Vec xx = Ops::Mul(x[j], x[j]);
    Vec yy = Ops::Mul(y[j], y[j]);
    const int lanes = Ops::Bits(Ops::AtLeast(Ops::Add(xx, yy), run.four));
    if (__builtin_expect(lanes != 0, 0)) {
        // Recomputed here rather than kept from the test, which would hold two more registers
        // through the fast path.
        asm("" : "+v"(xx), "+v"(yy));
        const Vec magnitude = Ops::Add(xx, yy);
        // Exactly 4 stops the iteration but does not count as escaped: black.
        // These kernels take no further rows: every vector's rows follow the first's and start
        // at 0.
        Ops::StoreEscapes(run.out[0] + j * Ops::kLanes, lanes, Ops::Above(magnitude, run.four),
                          run.escapeIndex[count]);
        run.remaining -= CountLanes<Ops>(lanes);
        // The stopped lanes become NaN, which never escapes again.
        const Mask stopped = Ops::AtLeast(magnitude, run.four);
        xx = Ops::Retire(xx, stopped);
        y[j] = Ops::Retire(y[j], stopped);
    }
    y[j] = Ops::Add(Ops::Mul(Ops::Mul(x[j], run.two), y[j]), RowCi(run, j));
    x[j] = Ops::Add(Ops::Sub(xx, yy), run.cr);
}

// One step of every vector, testing each iterate before computing the next, as the plain loop.
template <class Ops>
[[gnu::always_inline]] inline void CheckedStep(GroupRun<Ops>& run, std::int32_t count) {
    if constexpr (Ops::kVectorsPerTest == 2) {
#pragma GCC unroll 4
        for (int j = 0; j < Ops::kVectorsInFlight; j += 2) {
            CheckedPairStep(run, j, count);
        }
    } else {
#pragma GCC unroll 8
        for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
            CheckedVectorStep(run, j, count);
        }
    }
}

// Checked steps for the counts [from, to); false once every row stopped.
template <class Ops>
[[gnu::always_inline]] inline bool CheckedSteps(GroupRun<Ops>& run, std::int32_t from,
                                                std::int32_t to) {
    for (std::int32_t count = from; count < to; ++count) {
        CheckedStep(run, count);
        if (run.remaining == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace vector_kernel

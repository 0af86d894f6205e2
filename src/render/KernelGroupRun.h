#pragma once

// The state of one group of rows while it iterates, how rows leave it, and snapshots of its
// iterates to come back to. Part of the column kernel (VectorKernel.h).

#include <cstdint>

#include "KernelGroup.h"

namespace vector_kernel {

// The state of one group while it iterates; all of it stays in registers once the steps
// below are inlined into IterateGroup.
template <class Ops>
struct GroupRun {
    using Vec = typename Ops::Vec;
    static constexpr int kVectors = Ops::kVectorsInFlight;

    // The iterates, and what only the deferring kernels use, are set where they are needed:
    // the narrow kernels' groups are small, and each store here counts.
    GroupRun(Group<Ops>& rows, const std::uint16_t* table, std::uint16_t* indices, double crValue,
             std::int32_t rowLimit)
        : group(rows),
          escapeIndex(table),
          cr(Ops::Splat(crValue)),
          four(Ops::Splat(4.0)),
          two(Ops::Splat(2.0)),
          remaining(rows.rows),
          limit(rowLimit),
          end(rowLimit),
          doneVectors(0),
          firstAtLimit(rowLimit - 1) {
        // Only the deferring kernels give a vector further rows; the others' rows follow the
        // first vector's.
        constexpr int kOwnRows = Ops::kStepsPerTest > 1 ? kVectors : 1;
        for (int j = 0; j < kOwnRows; ++j) {
            out[j] = indices + j * Ops::kLanes;
            start[j] = 0;
        }
    }

    Group<Ops>& group;
    const std::uint16_t* escapeIndex;
    Vec cr;
    Vec four;
    Vec two;
    Vec x[kVectors];
    Vec y[kVectors];
    int remaining;       // rows that did not stop
    std::int32_t limit;  // the most iterates a row makes
    std::int32_t end;    // the count by which every row in the run has made the limit
    // The lanes of each vector that did not stop, and those whose |c| the deferred tests do not
    // cover, kept where escape tests are deferred.
    int live[kVectors];
    int wide[kVectors];
    // Each vector's rows: the index of the first, and the count at which they made their first
    // test. Only a vector that took the column's next rows starts later than 0.
    std::uint16_t* out[kVectors];
    std::int32_t start[kVectors];
    int doneVectors;  // bit j set once vector j has no live lane, where tests are deferred
    // The first count at which a vector's rows may have made the limit.
    std::int32_t firstAtLimit;
};

template <class Ops>
typename Ops::Vec RowCi(const GroupRun<Ops>& run, int j) {
    return Ops::Load(run.group.ci + j * Ops::kLanes);
}

// The index of a row of vector j that escaped at this count: a row that went past its limit
// before it was taken out of the run stays black, as the limit would have stopped it.
template <class Ops>
[[gnu::always_inline]] inline std::uint16_t EscapedIndex(const GroupRun<Ops>& run, int j,
                                                         std::int32_t count) {
    const std::int32_t made = count - run.start[j];
    return made < run.limit ? run.escapeIndex[made] : 0;
}

// Takes the given lanes of vector j out of the run: their next iterate is NaN, and where tests
// are deferred they leave the vector's live lanes.
template <class Ops>
[[gnu::always_inline]] inline void RetireLanes(GroupRun<Ops>& run, int j, typename Ops::Mask mask,
                                               int lanes) {
    run.x[j] = Ops::Retire(run.x[j], mask);
    run.y[j] = Ops::Retire(run.y[j], mask);
    if constexpr (Ops::kStepsPerTest > 1) {
        run.live[j] &= ~lanes;
        run.doneVectors |= run.live[j] == 0 ? 1 << j : 0;
    }
}

// Writes the indices of the lanes of vector j that stopped at this count (escapedIndex where
// beyond 4, else 0) and retires them, making their next iterate NaN.
template <class Ops>
[[gnu::always_inline]] inline void RecordStops(GroupRun<Ops>& run, int j,
                                               typename Ops::Vec magnitude,
                                               typename Ops::Mask stopped, std::int32_t count) {
    const int lanes = Ops::Bits(stopped);
    // Exactly 4 stops the iteration but does not count as escaped: black.
    Ops::StoreEscapes(run.out[j], lanes, Ops::Above(magnitude, run.four),
                      EscapedIndex(run, j, count));
    RetireLanes(run, j, stopped, lanes);
    run.remaining -= CountStops<Ops>(lanes);
}

// The iterates of every vector at one count, kept to come back to.
template <class Ops>
struct Snapshot {
    alignas(64) double x[Group<Ops>::kRows];
    alignas(64) double y[Group<Ops>::kRows];
    std::int32_t count;
};

template <class Ops>
[[gnu::always_inline]] inline void Save(const GroupRun<Ops>& run, Snapshot<Ops>& to,
                                        std::int32_t count) {
#pragma GCC unroll 8
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        Ops::Store(to.x + j * Ops::kLanes, run.x[j]);
        Ops::Store(to.y + j * Ops::kLanes, run.y[j]);
    }
    to.count = count;
}

template <class Ops>
[[gnu::always_inline]] inline void Restore(GroupRun<Ops>& run, const Snapshot<Ops>& from) {
#pragma GCC unroll 8
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        run.x[j] = Ops::Load(from.x + j * Ops::kLanes);
        run.y[j] = Ops::Load(from.y + j * Ops::kLanes);
    }
}

}  // namespace vector_kernel

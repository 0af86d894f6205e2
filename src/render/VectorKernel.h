#pragma once

// The column kernel for any vector width. Ops supplies the vector and mask types and their
// operations; a file that instantiates this defines its Ops in an unnamed namespace, so that
// code compiled for one instruction set is never shared with another. For the same reason
// nothing here calls a library function or defines a function that is not a template on Ops.

#include <cstdint>

#include "ColumnGrid.h"

namespace vector_kernel {

constexpr int kMaxGroupRows = 64;

// The row offsets within a group, as doubles.
alignas(64) inline constexpr double kGroupRowOffsets[kMaxGroupRows] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// The rows that one column computes together: Ops::kVectorsInFlight vectors of them, enough
// independent iterations in flight to hide the latency of each step, few enough that x and y
// of all of them stay in registers.
template <class Ops>
struct Group {
    static constexpr int kRows = Ops::kLanes * Ops::kVectorsInFlight;
    static_assert(kRows <= kMaxGroupRows);

    alignas(64) double ci[kRows];
    // Rows past the column's end start as NaN (OR-ing these bits in), which never escapes.
    alignas(64) double padding[kRows];
    int rows;  // rows of the column in this group
};

template <class Ops>
void PrepareGroup(Group<Ops>& group, const ColumnGrid& grid, std::int32_t firstRow) {
    using Vec = typename Ops::Vec;
    constexpr int kLanes = Ops::kLanes;
    const int available = grid.rows - firstRow;
    group.rows = available < Group<Ops>::kRows ? available : Group<Ops>::kRows;
    // ci = row * step + top, each operation rounded on its own as in the scalar loop; the
    // row number is exact as a double.
    const Vec first = Ops::Splat(static_cast<double>(firstRow));
    const Vec step = Ops::Splat(grid.step);
    const Vec top = Ops::Splat(grid.corner.top);
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const Vec row = Ops::Add(first, Ops::Load(kGroupRowOffsets + j * kLanes));
        Ops::Store(group.ci + j * kLanes, Ops::Add(Ops::Mul(row, step), top));
    }
    if (group.rows < Group<Ops>::kRows) {
        for (int i = 0; i < Group<Ops>::kRows; ++i) {
            group.padding[i] = i < group.rows ? 0.0 : __builtin_nan("");
        }
    }
}

// The number of set bits among the low 8.
template <class Ops>
int CountLanes(int bits) {
    bits = bits - ((bits >> 1) & 0x55);
    bits = (bits & 0x33) + ((bits >> 2) & 0x33);
    return (bits + (bits >> 4)) & 0x0F;
}

// Writes escapedIndex for the lanes beyond 4 and 0 for the others, in the lanes of lanes only,
// one at a time. Lanes that did not stop write to a sink instead: no branch to mispredict, and
// nothing written past the column's end.
template <class Ops>
void StoreLaneByLane(std::uint16_t* indices, int lanes, int beyond, std::uint16_t escapedIndex) {
    std::uint16_t sink;
    for (int lane = 0; lane < Ops::kLanes; ++lane) {
        std::uint16_t* target = ((lanes >> lane) & 1) != 0 ? indices + lane : &sink;
        *target = ((beyond >> lane) & 1) != 0 ? escapedIndex : 0;
    }
}

// The rows of the column that no group has taken yet, which vectors whose rows are all done
// take at high limits.
struct RowFeed {
    const ColumnGrid& grid;
    std::uint16_t* column;  // the column's indices, at row 0
    std::int32_t next;      // the first row not taken
    // Set once the next rows hold a c that the deferred tests do not cover: a group of their
    // own takes them.
    bool held = false;
};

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
    run.x[j] = Ops::Retire(run.x[j], stopped);
    run.y[j] = Ops::Retire(run.y[j], stopped);
    run.remaining -= CountLanes<Ops>(lanes);
    if constexpr (Ops::kStepsPerTest > 1) {
        run.live[j] &= ~lanes;
        run.doneVectors |= run.live[j] == 0 ? 1 << j : 0;
    }
}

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

// One step of every vector with no test. Where doubleBySum, 2x is x + x, on the adders: steps
// without a test leave them spare.
template <class Ops>
[[gnu::always_inline]] inline void UncheckedStep(GroupRun<Ops>& run, bool doubleBySum) {
    using Vec = typename Ops::Vec;
#pragma GCC unroll 8
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const Vec xx = Ops::Mul(run.x[j], run.x[j]);
        const Vec yy = Ops::Mul(run.y[j], run.y[j]);
        const Vec doubled =
            doubleBySum ? Ops::Add(run.x[j], run.x[j]) : Ops::Mul(run.x[j], run.two);
        run.y[j] = Ops::Add(Ops::Mul(doubled, run.y[j]), RowCi(run, j));
        run.x[j] = Ops::Add(Ops::Sub(xx, yy), run.cr);
    }
}

// One step of every vector that only notes, without stopping any, whether a live lane's iterate
// is at least 4 or not a number.
template <class Ops>
[[gnu::always_inline]] inline bool NotingStep(GroupRun<Ops>& run) {
    using Vec = typename Ops::Vec;
    int noted = 0;
#pragma GCC unroll 8
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const Vec xx = Ops::Mul(run.x[j], run.x[j]);
        const Vec yy = Ops::Mul(run.y[j], run.y[j]);
        noted |= Ops::Bits(Ops::NotBelow(run.live[j], Ops::Add(xx, yy), run.four));
        run.y[j] = Ops::Add(Ops::Mul(Ops::Mul(run.x[j], run.two), run.y[j]), RowCi(run, j));
        run.x[j] = Ops::Add(Ops::Sub(xx, yy), run.cr);
    }
    return noted != 0;
}

// Whether a lane that did not stop is among the given ones.
template <class Ops>
bool AnyLive(const GroupRun<Ops>& run, const int (&lanes)[Ops::kVectorsInFlight]) {
    int any = 0;
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        any |= run.live[j] & lanes[j];
    }
    return any != 0;
}

// Marks the group's rows live, and wide the lanes whose |c| is not below 2 - 1e-6 (or not a
// number), which the deferred test does not cover.
template <class Ops>
void MarkLiveAndWide(GroupRun<Ops>& run) {
    using Vec = typename Ops::Vec;
    // Below (2 - 1e-6)^2.
    const Vec nearFour = Ops::Splat(3.999996);
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const int lanesLeft = run.group.rows - j * Ops::kLanes;
        run.live[j] = lanesLeft <= 0             ? 0
                      : lanesLeft >= Ops::kLanes ? (1 << Ops::kLanes) - 1
                                                 : (1 << lanesLeft) - 1;
        const Vec ci = RowCi(run, j);
        const Vec square = Ops::Add(Ops::Mul(run.cr, run.cr), Ops::Mul(ci, ci));
        run.wide[j] = Ops::Bits(Ops::NotBelow(run.live[j], square, nearFour));
    }
}

// Iterates saved at doubling counts, which later iterates are compared with bit for bit. A row
// whose iterate equals an earlier one exactly repeats it for ever in floating point, every
// iterate of the cycle having been tested below 4: it never escapes, and is black at any limit.
template <class Ops>
struct CycleWatch {
    // The first save; later ones at twice the count of the last.
    static constexpr std::int32_t kFirstSave = 64;

    alignas(64) std::uint64_t x[Group<Ops>::kRows];
    alignas(64) std::uint64_t y[Group<Ops>::kRows];
    // For each vector, the count at which its next save is due, and the first of these.
    std::int32_t saveAt[Ops::kVectorsInFlight];
    std::int32_t firstSave;

    // Left unset where no watch runs.
    void Arm() {
        firstSave = kFirstSave;
        for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
            Forget(j, 0);
        }
    }
    // For vector j's rows, which made their first test at count start. Before their first save
    // every bit is one, a NaN, which no iterate that is a number equals.
    void Forget(int j, std::int32_t start) {
        for (int i = j * Ops::kLanes; i < (j + 1) * Ops::kLanes; ++i) {
            x[i] = ~std::uint64_t{0};
            y[i] = ~std::uint64_t{0};
        }
        saveAt[j] = start + kFirstSave;
        firstSave = saveAt[j] < firstSave ? saveAt[j] : firstSave;
    }
    const double* X(int j) const { return reinterpret_cast<const double*>(x) + j * Ops::kLanes; }
    const double* Y(int j) const { return reinterpret_cast<const double*>(y) + j * Ops::kLanes; }
    double* X(int j) { return reinterpret_cast<double*>(x) + j * Ops::kLanes; }
    double* Y(int j) { return reinterpret_cast<double*>(y) + j * Ops::kLanes; }
};

// Takes the lanes of vector j that repeated a saved iterate out of the run: their next iterate
// becomes NaN, and their index stays 0, black.
template <class Ops>
[[gnu::always_inline]] inline void RetirePeriodic(GroupRun<Ops>& run, int j,
                                                  typename Ops::Mask periodic) {
    const int lanes = Ops::Bits(periodic);
    if (lanes == 0) {
        return;
    }
    run.x[j] = Ops::Retire(run.x[j], periodic);
    run.y[j] = Ops::Retire(run.y[j], periodic);
    run.remaining -= CountLanes<Ops>(lanes);
    if constexpr (Ops::kStepsPerTest > 1) {
        run.live[j] &= ~lanes;
        run.doneVectors |= run.live[j] == 0 ? 1 << j : 0;
    }
}

// For the kernels that test every step: compares the iterates at count, each the one after an
// iterate tested below 4, with the saved ones, or saves them where a save is due. Retired rows
// are NaN and never match.
template <class Ops>
void WatchCheckedRun(GroupRun<Ops>& run, CycleWatch<Ops>& watch, std::int32_t count) {
    // Every vector keeps its rows from the start here: one schedule serves them all.
    if (count >= watch.firstSave) {
        for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
            Ops::Store(watch.X(j), run.x[j]);
            Ops::Store(watch.Y(j), run.y[j]);
        }
        watch.firstSave = 2 * count;
        return;
    }
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const typename Ops::Mask periodic =
            Ops::Both(Ops::Both(Ops::SameBits(run.x[j], Ops::Load(watch.X(j))),
                                Ops::SameBits(run.y[j], Ops::Load(watch.Y(j)))),
                      Ops::AtLeast(run.x[j], run.x[j]));
        RetirePeriodic(run, j, periodic);
    }
}

// For the kernels that defer their tests: compares the live lanes of a clean snapshot, whose
// every iterate so far is below 4, with the saved ones, or saves them where a save is due.
template <class Ops>
void SaveDue(GroupRun<Ops>& run, CycleWatch<Ops>& watch, const Snapshot<Ops>& clean) {
    watch.firstSave = run.end;
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        if (clean.count >= watch.saveAt[j]) {
            Ops::Store(watch.X(j), Ops::Load(clean.x + j * Ops::kLanes));
            Ops::Store(watch.Y(j), Ops::Load(clean.y + j * Ops::kLanes));
            // Twice as far from the rows' start as this save.
            watch.saveAt[j] = 2 * clean.count - run.start[j];
        }
        watch.firstSave = watch.saveAt[j] < watch.firstSave ? watch.saveAt[j] : watch.firstSave;
    }
}

template <class Ops>
void WatchCleanSnapshot(GroupRun<Ops>& run, CycleWatch<Ops>& watch, const Snapshot<Ops>& clean) {
    if (clean.count >= watch.firstSave) {
        SaveDue(run, watch, clean);
        return;
    }
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const int sameX = Ops::Bits(Ops::SameBitsAmong(
            run.live[j], Ops::Load(clean.x + j * Ops::kLanes), Ops::Load(watch.X(j))));
        RetirePeriodic(
            run, j,
            Ops::SameBitsAmong(sameX, Ops::Load(clean.y + j * Ops::kLanes), Ops::Load(watch.Y(j))));
    }
}

// At a clean test, every live row of a vector whose rows have made the limit with all their
// iterates below 4 is black. They leave the run, in the snapshot too, so that steps redone from
// it do not count them again.
template <class Ops>
void RetireAtLimit(GroupRun<Ops>& run, Snapshot<Ops>& clean) {
    if (clean.count < run.firstAtLimit) {
        return;
    }
    run.firstAtLimit = run.end;
    for (int j = 0; j < Ops::kVectorsInFlight; ++j) {
        const std::int32_t atLimit = run.start[j] + run.limit - 1;
        if (run.live[j] == 0 || clean.count < atLimit) {
            run.firstAtLimit =
                run.live[j] != 0 && atLimit < run.firstAtLimit ? atLimit : run.firstAtLimit;
            continue;
        }
        const typename Ops::Mask lanes = Ops::FromBits(run.live[j]);
        run.x[j] = Ops::Retire(run.x[j], lanes);
        run.y[j] = Ops::Retire(run.y[j], lanes);
        Ops::Store(clean.x + j * Ops::kLanes,
                   Ops::Retire(Ops::Load(clean.x + j * Ops::kLanes), lanes));
        Ops::Store(clean.y + j * Ops::kLanes,
                   Ops::Retire(Ops::Load(clean.y + j * Ops::kLanes), lanes));
        run.remaining -= CountLanes<Ops>(run.live[j]);
        run.live[j] = 0;
        run.doneVectors |= 1 << j;
    }
}

// Gives vector j the column's next rows, whose first iterate c the clean snapshot takes as its
// iterate at its count, tested at the next test, and the registers one step on. Returns false,
// leaving the rows to a group of their own, where one of them has a c the deferred tests do
// not cover.
template <class Ops>
bool TakeNextRows(GroupRun<Ops>& run, RowFeed& feed, Snapshot<Ops>& clean, int j) {
    using Vec = typename Ops::Vec;
    constexpr int kLanes = Ops::kLanes;
    const int rows = feed.grid.rows - feed.next < kLanes ? feed.grid.rows - feed.next : kLanes;
    const int lanes = (1 << rows) - 1;
    // As PrepareGroup: row * step + top, the row number exact as a double.
    const Vec row =
        Ops::Add(Ops::Splat(static_cast<double>(feed.next)), Ops::Load(kGroupRowOffsets));
    const Vec ci =
        Ops::Add(Ops::Mul(row, Ops::Splat(feed.grid.step)), Ops::Splat(feed.grid.corner.top));
    const Vec square = Ops::Add(Ops::Mul(run.cr, run.cr), Ops::Mul(ci, ci));
    if (Ops::Bits(Ops::NotBelow(lanes, square, Ops::Splat(3.999996))) != 0) {
        return false;
    }
    Ops::Store(run.group.ci + j * kLanes, ci);
    // Lanes past the column's end are NaN, which never stops.
    const typename Ops::Mask padding = Ops::FromBits(~lanes & ((1 << kLanes) - 1));
    const Vec x = Ops::Retire(Ops::Add(Ops::Splat(0.0), run.cr), padding);
    const Vec y = Ops::Retire(Ops::Add(Ops::Splat(0.0), ci), padding);
    Ops::Store(clean.x + j * kLanes, x);
    Ops::Store(clean.y + j * kLanes, y);
    run.y[j] = Ops::Add(Ops::Mul(Ops::Mul(x, run.two), y), ci);
    run.x[j] = Ops::Add(Ops::Sub(Ops::Mul(x, x), Ops::Mul(y, y)), run.cr);
    run.out[j] = feed.column + feed.next;
    for (int i = 0; i < rows; ++i) {
        run.out[j][i] = 0;  // black unless it escapes
    }
    run.start[j] = clean.count;
    run.live[j] = lanes;
    run.wide[j] = 0;
    run.doneVectors &= ~(1 << j);
    const std::int32_t atLimit = clean.count + run.limit - 1;
    run.firstAtLimit = atLimit < run.firstAtLimit ? atLimit : run.firstAtLimit;
    run.remaining += rows;
    const std::int32_t end = clean.count + run.limit;
    run.end = end > run.end ? end : run.end;
    feed.next += rows;
    return true;
}

// At a clean test, vectors whose rows are all done take the column's next rows, which start
// from their first iterate. Nothing is taken once rows a group of their own must take come up.
template <class Ops>
void Refill(GroupRun<Ops>& run, RowFeed& feed, CycleWatch<Ops>& watch, Snapshot<Ops>& clean) {
    if (run.doneVectors == 0 || feed.next >= feed.grid.rows || feed.held) {
        return;
    }
    for (int j = 0; j < Ops::kVectorsInFlight && feed.next < feed.grid.rows; ++j) {
        if (run.live[j] != 0) {
            continue;
        }
        if (!TakeNextRows(run, feed, clean, j)) {
            feed.held = true;
            return;
        }
        watch.Forget(j, clean.count);
    }
}

// From the exact iterates at count, a test every kStepsPerTest steps, which spares the adders
// most magnitudes and compares. Where |c| < 2 - 1e-6, once an iterate's magnitude reaches 4
// every later one reaches 4 or is not a number, rounding included: a clean test proves that no
// lane stopped since the last clean one. After a test that is not clean, the group goes back
// to the last clean state and redoes the steps up to that test, checked; returns the count
// after them, or the limit once the group is done.
template <class Ops, bool kWatch>
std::int32_t DeferredBlocks(GroupRun<Ops>& run, CycleWatch<Ops>& watch, RowFeed& feed,
                            std::int32_t count) {
    constexpr int kSteps = Ops::kStepsPerTest;
    // A test and kSteps steps take 4 kSteps multiplies and 3 kSteps + 2 adds or compares: with
    // 2x as x + x in this many steps, both units have the same work.
    constexpr int kSummedSteps = (kSteps - 2) / 2;
    Snapshot<Ops> snapshots[2];
    int clean = 0;  // the snapshot of the last clean test
    Save(run, snapshots[clean], count);
    bool noted = false;
    for (; count + kSteps < run.end; count += kSteps) {
        Save(run, snapshots[clean ^ 1], count);
        noted = NotingStep(run);
        if (__builtin_expect(noted, 0)) {
            break;
        }
        clean ^= 1;
        if constexpr (kWatch) {
            WatchCleanSnapshot(run, watch, snapshots[clean]);
            RetireAtLimit(run, snapshots[clean]);
            Refill(run, feed, watch, snapshots[clean]);
            if (run.remaining == 0) {
                return run.end;
            }
        }
#pragma GCC unroll 8
        for (int step = 1; step < kSteps; ++step) {
            UncheckedStep(run, step % 2 == 1 && step < 2 * kSummedSteps);
        }
    }
    // Fewer than kSteps counts are left, or a test was not clean: checked.
    if (!noted && !NotingStep(run)) {
        CheckedSteps(run, count + 1, run.end);
        return run.end;
    }
    Restore(run, snapshots[clean]);
    return CheckedSteps(run, snapshots[clean].count, count + 1) ? count + 1 : run.end;
}

// Checked steps while a wide lane lives and until no row stopped for a few steps, as in the
// first steps, where many rows stop; deferred tests between.
template <class Ops, bool kWatch>
void DeferredSteps(GroupRun<Ops>& run, CycleWatch<Ops>& watch, RowFeed& feed) {
    // Steps with no row stopped before the first deferred test, and after a test that was not
    // clean, where more rows are likely to stop soon.
    constexpr int kFirstQuietSteps = 8;
    constexpr int kLaterQuietSteps = 16;
    MarkLiveAndWide(run);
    int quietSteps = kFirstQuietSteps;
    for (std::int32_t count = 0; count < run.end; quietSteps = kLaterQuietSteps) {
        for (int quiet = 0; quiet < quietSteps || AnyLive(run, run.wide); ++count) {
            const int before = run.remaining;
            if (count == run.end || !CheckedSteps(run, count, count + 1)) {
                return;
            }
            quiet = run.remaining == before ? quiet + 1 : 0;
        }
        if (count < run.end) {
            count = DeferredBlocks<Ops, kWatch>(run, watch, feed, count);
        }
    }
}

// Checked steps of every vector until every row stopped or the limit; where kWatch, the rows
// are compared with saved iterates every kWatchSteps steps.
template <class Ops, bool kWatch>
[[gnu::always_inline]] inline void CheckedRun(GroupRun<Ops>& run, CycleWatch<Ops>& watch) {
    constexpr int kWatchSteps = 8;
    // As one loop rather than CheckedSteps, which keeps the narrower kernels' iterates in
    // registers and their ci loads in memory.
    for (std::int32_t count = 0;;) {
        for (int step = 0; step < (kWatch ? kWatchSteps : 1); ++step, ++count) {
            CheckedStep(run, count);
            if (run.remaining == 0 || count + 1 == run.end) {
                return;
            }
        }
        if constexpr (kWatch) {
            WatchCheckedRun(run, watch, count);
        }
    }
}

// Iterates the rows of one group in step; indices points at the group's first row. Where kWatch
// and tests are deferred, vectors whose rows are done take the feed's next rows.
template <class Ops, bool kWatch>
void IterateGroup(Group<Ops>& group, double crValue, std::int32_t limit,
                  const std::uint16_t* escapeIndex, std::uint16_t* indices, RowFeed& feed) {
    constexpr int kVectors = Ops::kVectorsInFlight;
    GroupRun<Ops> run(group, escapeIndex, indices, crValue, limit);
    // Kept opaque so that the compiler does not turn 2x back into x + x: the adder is the
    // busier unit, and the product is exactly the sum.
    asm("" : "+v"(run.two));
    const bool padded = group.rows < Group<Ops>::kRows;
#pragma GCC unroll 8
    for (int j = 0; j < kVectors; ++j) {
        // The first iterate from z = 0 is 0 + c.
        run.x[j] = Ops::Add(Ops::Splat(0.0), run.cr);
        run.y[j] = Ops::Add(Ops::Splat(0.0), RowCi(run, j));
        if (padded) {
            run.x[j] = Ops::Or(run.x[j], Ops::Load(group.padding + j * Ops::kLanes));
            run.y[j] = Ops::Or(run.y[j], Ops::Load(group.padding + j * Ops::kLanes));
        }
    }
    CycleWatch<Ops> watch;
    if constexpr (kWatch) {
        watch.Arm();
    }
    if constexpr (Ops::kStepsPerTest > 1) {
        DeferredSteps<Ops, kWatch>(run, watch, feed);
    } else {
        CheckedRun<Ops, kWatch>(run, watch);
    }
}

// Limits up to this run with no watch for cycles, as its cost would not pay off.
constexpr std::int32_t kUnwatchedLimit = 256;

template <class Ops, bool kWatch>
void ComputeGroups(const ColumnGrid& grid, std::int32_t column, const std::uint16_t* escapeIndex,
                   std::uint16_t* indices) {
    const double cr = static_cast<double>(column) * grid.step + grid.corner.left;
    for (std::int32_t first = 0; first < grid.rows;) {
        Group<Ops> group;
        PrepareGroup(group, grid, first);
        // Rows that never escape keep index 0, black.
        for (int i = 0; i < group.rows; ++i) {
            indices[first + i] = 0;
        }
        RowFeed feed{grid, indices, first + group.rows};
        IterateGroup<Ops, kWatch>(group, cr, grid.iterations, escapeIndex, indices + first, feed);
        first = feed.next;
    }
}

template <class Ops>
void ComputeColumn(const ColumnGrid& grid, std::int32_t column, const std::uint16_t* escapeIndex,
                   std::uint16_t* indices) {
    if (grid.iterations > kUnwatchedLimit) {
        ComputeGroups<Ops, true>(grid, column, escapeIndex, indices);
    } else {
        ComputeGroups<Ops, false>(grid, column, escapeIndex, indices);
    }
}

}  // namespace vector_kernel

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

// Writes the indices of the lanes that stopped at this step (escapedIndex where beyond 4, else 0)
// and retires them, making their next iterate NaN; returns how many stopped.
template <class Ops>
int RecordStops(typename Ops::Vec magnitude, typename Ops::Mask stopped, typename Ops::Vec four,
                std::uint16_t escapedIndex, std::uint16_t* indices, typename Ops::Vec& x,
                typename Ops::Vec& y) {
    const int lanes = Ops::Bits(stopped);
    Ops::StoreEscapes(indices, lanes, Ops::Above(magnitude, four), escapedIndex);
    x = Ops::Retire(x, stopped);
    y = Ops::Retire(y, stopped);
    return CountLanes<Ops>(lanes);
}

// Iterates the rows of one group in step; indices points at the group's first row.
template <class Ops>
void IterateGroup(const Group<Ops>& group, double crValue, const std::uint16_t* escapeIndex,
                  std::uint16_t* indices) {
    using Vec = typename Ops::Vec;
    using Mask = typename Ops::Mask;
    constexpr int kLanes = Ops::kLanes;
    constexpr int kVectors = Ops::kVectorsInFlight;
    const Vec cr = Ops::Splat(crValue);
    const Vec four = Ops::Splat(4.0);
    // Kept opaque so that the compiler does not turn 2x back into x + x: the adder is the
    // busier unit, and the product is exactly the sum.
    Vec two = Ops::Splat(2.0);
    asm("" : "+v"(two));
    Vec x[kVectors];
    Vec y[kVectors];
    const bool padded = group.rows < Group<Ops>::kRows;
#pragma GCC unroll 8
    for (int j = 0; j < kVectors; ++j) {
        // The first iterate from z = 0 is 0 + c.
        x[j] = Ops::Add(Ops::Splat(0.0), cr);
        y[j] = Ops::Add(Ops::Splat(0.0), Ops::Load(group.ci + j * kLanes));
        if (padded) {
            x[j] = Ops::Or(x[j], Ops::Load(group.padding + j * kLanes));
            y[j] = Ops::Or(y[j], Ops::Load(group.padding + j * kLanes));
        }
    }
    int remaining = group.rows;
    for (std::int32_t count = 0;; ++count) {
        if constexpr (Ops::kVectorsPerTest == 2) {
            // Two vectors at a time share one test of their escapes: fewer branches, and each
            // taken one handles both. The pair's next iterates are computed first; lanes that
            // stopped at this step then become NaN, which never escapes again.
#pragma GCC unroll 4
            for (int j = 0; j < kVectors; j += 2) {
                const int k = j + 1 < kVectors ? j + 1 : j;
                // x*x and y*y serve both the escape test of this iterate and the next iterate.
                const Vec xxJ = Ops::Mul(x[j], x[j]);
                const Vec yyJ = Ops::Mul(y[j], y[j]);
                const Vec xxK = Ops::Mul(x[k], x[k]);
                const Vec yyK = Ops::Mul(y[k], y[k]);
                const Vec magnitudeJ = Ops::Add(xxJ, yyJ);
                const Vec magnitudeK = Ops::Add(xxK, yyK);
                const Mask stoppedJ = Ops::AtLeast(magnitudeJ, four);
                const Mask stoppedK = Ops::AtLeast(magnitudeK, four);
                y[j] =
                    Ops::Add(Ops::Mul(Ops::Mul(x[j], two), y[j]), Ops::Load(group.ci + j * kLanes));
                x[j] = Ops::Add(Ops::Sub(xxJ, yyJ), cr);
                if (k != j) {
                    y[k] = Ops::Add(Ops::Mul(Ops::Mul(x[k], two), y[k]),
                                    Ops::Load(group.ci + k * kLanes));
                    x[k] = Ops::Add(Ops::Sub(xxK, yyK), cr);
                }
                if (__builtin_expect(Ops::AnyLane(stoppedJ, stoppedK), 0)) {
                    // Exactly 4 stops the iteration but does not count as escaped: black.
                    remaining -= RecordStops<Ops>(magnitudeJ, stoppedJ, four, escapeIndex[count],
                                                  indices + j * kLanes, x[j], y[j]);
                    if (k != j) {
                        remaining -=
                            RecordStops<Ops>(magnitudeK, stoppedK, four, escapeIndex[count],
                                             indices + k * kLanes, x[k], y[k]);
                    }
                }
            }
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < kVectors; ++j) {
                // x*x and y*y serve both the escape test of this iterate and the next iterate.
                Vec xx = Ops::Mul(x[j], x[j]);
                Vec yy = Ops::Mul(y[j], y[j]);
                const int lanes = Ops::Bits(Ops::AtLeast(Ops::Add(xx, yy), four));
                if (__builtin_expect(lanes != 0, 0)) {
                    // Recomputed here rather than kept from the test, which would hold two more
                    // registers through the fast path.
                    asm("" : "+v"(xx), "+v"(yy));
                    const Vec magnitude = Ops::Add(xx, yy);
                    // Exactly 4 stops the iteration but does not count as escaped: black.
                    Ops::StoreEscapes(indices + j * kLanes, lanes, Ops::Above(magnitude, four),
                                      escapeIndex[count]);
                    remaining -= CountLanes<Ops>(lanes);
                    // The stopped lanes become NaN, which never escapes again.
                    const Mask stopped = Ops::AtLeast(magnitude, four);
                    xx = Ops::Retire(xx, stopped);
                    y[j] = Ops::Retire(y[j], stopped);
                }
                const Vec ci = Ops::Load(group.ci + j * kLanes);
                y[j] = Ops::Add(Ops::Mul(Ops::Mul(x[j], two), y[j]), ci);
                x[j] = Ops::Add(Ops::Sub(xx, yy), cr);
            }
        }
        if (remaining == 0 || count + 1 == kMaxIterations) {
            return;
        }
    }
}

template <class Ops>
void ComputeColumn(const ColumnGrid& grid, std::int32_t column, const std::uint16_t* escapeIndex,
                   std::uint16_t* indices) {
    const double cr = static_cast<double>(column) * grid.step + grid.corner.left;
    for (std::int32_t first = 0; first < grid.rows; first += Group<Ops>::kRows) {
        Group<Ops> group;
        PrepareGroup(group, grid, first);
        // Rows that never escape keep index 0, black.
        for (int i = 0; i < group.rows; ++i) {
            indices[first + i] = 0;
        }
        IterateGroup(group, cr, escapeIndex, indices + first);
    }
}

}  // namespace vector_kernel

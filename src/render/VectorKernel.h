#pragma once

// The column kernel for any vector width. Ops supplies the vector type and its operations; a
// file that instantiates this defines its Ops in an unnamed namespace, so that code compiled
// for one instruction set is never shared with another. For the same reason nothing here
// calls a library function.

#include <cstdint>

#include "ColumnGrid.h"

namespace vector_kernel {

// Enough independent iterations in flight to hide the latency of each step, few enough that
// x and y of all of them stay in registers.
constexpr int kVectorsInFlight = 5;
constexpr int kMaxGroupRows = 4 * kVectorsInFlight;

// The row offsets within a group, as doubles.
alignas(32) inline constexpr double kGroupRowOffsets[kMaxGroupRows] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// Lanes escaped in a 4-bit mask.
inline constexpr int kLaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The rows that one column computes together, kVectorsInFlight vectors of them.
template <class Ops>
struct Group {
    static constexpr int kRows = Ops::kLanes * kVectorsInFlight;

    alignas(32) double ci[kRows];
    // Rows past the column's end start as NaN (OR-ing these bits in), which never escapes.
    alignas(32) double padding[kRows];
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
    for (int j = 0; j < kVectorsInFlight; ++j) {
        const Vec row = Ops::Add(first, Ops::Load(kGroupRowOffsets + j * kLanes));
        Ops::Store(group.ci + j * kLanes, Ops::Add(Ops::Mul(row, step), top));
    }
    if (group.rows < Group<Ops>::kRows) {
        for (int i = 0; i < Group<Ops>::kRows; ++i) {
            group.padding[i] = i < group.rows ? 0.0 : __builtin_nan("");
        }
    }
}

// Writes the index of the lanes that escaped at this step and returns how many did.
template <class Ops>
int RecordEscapes(typename Ops::Vec magnitude, typename Ops::Vec four, int lanes,
                  std::uint16_t escapedIndex, std::uint16_t* indices) {
    // Exactly 4 stops the iteration but does not count as escaped: black.
    const int beyond = Ops::MoveMask(Ops::Above(magnitude, four));
    // Lanes that did not escape write to a sink instead: no branch to mispredict, and
    // nothing written past the column's end.
    std::uint16_t sink;
    for (int lane = 0; lane < Ops::kLanes; ++lane) {
        std::uint16_t* target = ((lanes >> lane) & 1) != 0 ? indices + lane : &sink;
        *target = ((beyond >> lane) & 1) != 0 ? escapedIndex : 0;
    }
    return kLaneCount[lanes];
}

// Iterates the rows of one group in step; indices points at the group's first row.
template <class Ops>
void IterateGroup(const Group<Ops>& group, double crValue, const std::uint16_t* escapeIndex,
                  std::uint16_t* indices) {
    using Vec = typename Ops::Vec;
    constexpr int kLanes = Ops::kLanes;
    const Vec cr = Ops::Splat(crValue);
    const Vec four = Ops::Splat(4.0);
    // Kept opaque so that the compiler does not turn 2x back into x + x: the adder is the
    // busier unit, and the product is exactly the sum.
    Vec two = Ops::Splat(2.0);
    asm("" : "+x"(two));
    Vec x[kVectorsInFlight];
    Vec y[kVectorsInFlight];
    const bool padded = group.rows < Group<Ops>::kRows;
#pragma GCC unroll 5
    for (int j = 0; j < kVectorsInFlight; ++j) {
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
#pragma GCC unroll 5
        for (int j = 0; j < kVectorsInFlight; ++j) {
            // x*x and y*y serve both the escape test of this iterate and the next iterate.
            Vec xx = Ops::Mul(x[j], x[j]);
            Vec yy = Ops::Mul(y[j], y[j]);
            const int lanes = Ops::MoveMask(Ops::AtLeast(Ops::Add(xx, yy), four));
            if (__builtin_expect(lanes != 0, 0)) {
                // Recomputed here rather than kept from the test, which would hold two more
                // registers through the fast path.
                asm("" : "+x"(xx), "+x"(yy));
                const Vec magnitude = Ops::Add(xx, yy);
                remaining -= RecordEscapes<Ops>(magnitude, four, lanes, escapeIndex[count],
                                                indices + j * kLanes);
                // All-one bits are a NaN: the retired lanes stay NaN and never escape again.
                const Vec escaped = Ops::AtLeast(magnitude, four);
                xx = Ops::Or(xx, escaped);
                y[j] = Ops::Or(y[j], escaped);
            }
            const Vec ci = Ops::Load(group.ci + j * kLanes);
            y[j] = Ops::Add(Ops::Mul(Ops::Mul(x[j], two), y[j]), ci);
            x[j] = Ops::Add(Ops::Sub(xx, yy), cr);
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

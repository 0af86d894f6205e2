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

template <class Ops>
struct Group {
    using Vec = typename Ops::Vec;
    static constexpr int kLanes = Ops::kLanes;
    static constexpr int kRows = kLanes * kVectorsInFlight;

    alignas(32) double ci[kRows];
    alignas(32) double startX[kRows];
    alignas(32) double startY[kRows];
    int rows;  // rows of the column in this group; the others are padding
};

// Records the lanes that escaped at this step and returns how many did.
template <class Ops>
int RecordEscapes(typename Ops::Vec magnitude, int lanes, std::int32_t count,
                  const std::uint16_t* escapeIndex, std::uint16_t* indices) {
    alignas(32) double values[Ops::kLanes];
    Ops::Store(values, magnitude);
    int escaped = 0;
    for (int lane = 0; lane < Ops::kLanes; ++lane) {
        if ((lanes >> lane) & 1) {
            // Exactly 4 stops the iteration but does not count as escaped: black.
            indices[lane] = values[lane] > 4.0 ? escapeIndex[count] : 0;
            ++escaped;
        }
    }
    return escaped;
}

// Fills in the group's start values: the first iterate is 0 + c, as the scalar loop computes
// it; padding rows start as NaN, which never escapes.
template <class Ops>
void PrepareGroup(Group<Ops>& group, const ColumnGrid& grid, double cr, std::int32_t firstRow) {
    const int available = grid.rows - firstRow;
    group.rows = available < Group<Ops>::kRows ? available : Group<Ops>::kRows;
    for (int i = 0; i < Group<Ops>::kRows; ++i) {
        const bool inColumn = i < group.rows;
        group.ci[i] = static_cast<double>(firstRow + i) * grid.step + grid.corner.top;
        group.startX[i] = inColumn ? 0.0 + cr : __builtin_nan("");
        group.startY[i] = inColumn ? 0.0 + group.ci[i] : __builtin_nan("");
    }
}

// Iterates the rows of one group in step; indices points at the group's first row.
template <class Ops>
void IterateGroup(const Group<Ops>& group, double crValue, const std::uint16_t* escapeIndex,
                  std::uint16_t* indices) {
    using Vec = typename Ops::Vec;
    constexpr int kLanes = Ops::kLanes;
    const Vec cr = Ops::Splat(crValue);
    const Vec four = Ops::Splat(4.0);
    Vec x[kVectorsInFlight];
    Vec y[kVectorsInFlight];
#pragma GCC unroll 5
    for (int j = 0; j < kVectorsInFlight; ++j) {
        x[j] = Ops::Load(group.startX + j * kLanes);
        y[j] = Ops::Load(group.startY + j * kLanes);
    }
    int remaining = group.rows;
    for (std::int32_t count = 0;; ++count) {
#pragma GCC unroll 5
        for (int j = 0; j < kVectorsInFlight; ++j) {
            // x*x and y*y serve both the escape test of this iterate and the next iterate.
            Vec xx = Ops::Mul(x[j], x[j]);
            const Vec yy = Ops::Mul(y[j], y[j]);
            const Vec magnitude = Ops::Add(xx, yy);
            const Vec escaped = Ops::AtLeast(magnitude, four);
            const int lanes = Ops::MoveMask(escaped);
            if (__builtin_expect(lanes != 0, 0)) {
                remaining -=
                    RecordEscapes<Ops>(magnitude, lanes, count, escapeIndex, indices + j * kLanes);
                // All-one bits are a NaN: the retired lanes stay NaN and never escape again.
                xx = Ops::Or(xx, escaped);
                y[j] = Ops::Or(y[j], escaped);
            }
            const Vec ci = Ops::Load(group.ci + j * kLanes);
            y[j] = Ops::Add(Ops::Mul(Ops::Add(x[j], x[j]), y[j]), ci);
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
        PrepareGroup(group, grid, cr, first);
        // Rows that never escape keep index 0, black.
        for (int i = 0; i < group.rows; ++i) {
            indices[first + i] = 0;
        }
        IterateGroup(group, cr, escapeIndex, indices + first);
    }
}

}  // namespace vector_kernel

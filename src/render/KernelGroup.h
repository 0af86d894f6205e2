#pragma once

// The rows a column kernel computes together, and the stores of their indices. Part of the
// column kernel (VectorKernel.h): every function here is a template on Ops.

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

// The same, for the lanes that stopped at a step: one instruction where the kernel is built
// with POPCNT. The rarer counts keep CountLanes, as POPCNT there measured slower at high limits.
template <class Ops>
int CountStops(int bits) {
#ifdef __POPCNT__
    return __builtin_popcount(static_cast<unsigned>(bits));
#else
    return CountLanes<Ops>(bits);
#endif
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

}  // namespace vector_kernel

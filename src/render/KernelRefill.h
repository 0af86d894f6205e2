#pragma once

// Vectors whose rows are all done taking the column's next rows. Part of the column kernel
// (VectorKernel.h).

#include <cstdint>

#include "KernelCycleWatch.h"
#include "KernelGroupRun.h"

namespace vector_kernel {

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

}  // namespace vector_kernel

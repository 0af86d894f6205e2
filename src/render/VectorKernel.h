#pragma once

// The column kernel for any vector width. Ops supplies the vector and mask types and their
// operations; a file that instantiates this defines its Ops in an unnamed namespace, so that
// code compiled for one instruction set is never shared with another. For the same reason
// nothing here calls a library function or defines a function that is not a template on Ops.
// The steps and the state they work on are in the Kernel*.h files this includes.

#include <cstdint>

#include "ColumnGrid.h"
#include "KernelCheckedSteps.h"
#include "KernelCycleWatch.h"
#include "KernelDeferredSteps.h"
#include "KernelGroup.h"
#include "KernelGroupRun.h"
#include "KernelRefill.h"

namespace vector_kernel {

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

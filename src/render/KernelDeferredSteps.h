#pragma once

// Steps with their escape tests deferred, a test every Ops::kStepsPerTest steps, for the
// kernels wide enough to keep a snapshot to come back to. Part of the column kernel
// (VectorKernel.h).

#include <cstdint>

#include "KernelCheckedSteps.h"
#include "KernelCycleWatch.h"
#include "KernelGroupRun.h"
#include "KernelRefill.h"

namespace vector_kernel {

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

}  // namespace vector_kernel

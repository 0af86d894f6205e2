#pragma once

// The exact detection of rows that repeat an iterate, which never escape. Part of the column
// kernel (VectorKernel.h).

#include <cstdint>

#include "KernelGroupRun.h"

namespace vector_kernel {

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
    RetireLanes(run, j, periodic, lanes);
    run.remaining -= CountLanes<Ops>(lanes);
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

}  // namespace vector_kernel

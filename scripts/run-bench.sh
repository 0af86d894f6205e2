#!/usr/bin/env bash
# Builds the optimised program with its benchmarks and runs them; extra arguments go to the
# benchmark (e.g. --benchmark_filter=WholeSet). The speed-ups print after the table.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $TEST_PACKAGES
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARON_GUI=OFF \
    -DTESSARON_TESTS=OFF -DTESSARON_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" --target tessaron_bench
exec build/bench/bench/tessaron_bench --benchmark_repetitions=3 "$@"

#!/usr/bin/env bash
# Builds the optimised program with its benchmarks and runs them: the engine against the plain
# loop with every kernel the machine runs, then the whole way to the screen, the program's start
# to its first image and tessaron-render's file, and the memory the program takes to print.
# Extra arguments go to the engine's benchmark (e.g. --benchmark_filter=WholeSet). The speed-ups
# print after each table, and the run ends with one "summary:" line per figure, for scripts to
# compare.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $RUN_PACKAGES $TEST_PACKAGES
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARON_TESTS=OFF \
    -DTESSARON_BENCH=ON >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}" \
    --target tessaron_bench tessaron_screen_bench tessaron_print_bench tessaron_start_bench \
    tessaron_cli_bench

# The benchmarks keep their settings and files in a home of their own.
scratch=$(mktemp -d)
log="$scratch/bench.log"
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"

build/bench/bench/tessaron_bench "$@" | tee -a "$log"
# The window needs a screen larger than the image: a virtual display of its own where Xvfb
# starts, Qt's offscreen platform otherwise. The program's start needs the X display.
(
    unset DISPLAY
    . scripts/virtual-display.sh
    start_virtual_display 2200x2400 || unset DISPLAY
    build/bench/bench/tessaron_screen_bench | tee -a "$log"
    build/bench/bench/tessaron_print_bench | tee -a "$log"
    if [ -n "${DISPLAY:-}" ]; then
        build/bench/bench/tessaron_start_bench | tee -a "$log"
    else
        echo "No X display: the start-up benchmark did not run." | tee -a "$log"
    fi
)
build/bench/bench/tessaron_cli_bench | tee -a "$log"
echo
grep '^summary:' "$log"

#!/usr/bin/env bash
# Builds everything twice (optimised, then with ASan and UBSan) and runs every test in both, then
# runs each fuzzer for a while (scripts/run-fuzzers.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $RUN_PACKAGES $TEST_PACKAGES

jobs=${JOBS:-$(nproc)}  # JOBS=N shares a busy machine
echo "== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror

run_suite() {
    local dir=$1; shift
    echo "== build $dir"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "== test $dir"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

run_suite build/release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSARON_SANITIZE=ON -DTESSARON_BENCH=OFF
JOBS=$jobs scripts/run-fuzzers.sh
ln -sf build/release/compile_commands.json compile_commands.json

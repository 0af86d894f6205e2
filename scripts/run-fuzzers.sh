#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for FUZZ_SECONDS (15 by
# default), all at once, from its seed corpus in fuzz/corpus. A crash, a leak, a hang or a broken
# invariant fails the run and leaves the input in build/fuzz/artifacts. Skips, saying so, where
# clang cannot build a fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-15}
jobs=${JOBS:-$(nproc)}
dir=build/fuzz
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null 2>&1 ||
    ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "== fuzzers skipped: clang++ with -fsanitize=fuzzer is not available"
    exit 0
fi

echo "== build $dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSARON_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$jobs"

echo "== fuzz ${seconds}s each"
mkdir -p "$dir/artifacts"
targets=()
pids=()
for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    targets+=("$target")
    mkdir -p "$dir/corpus/$target"
    # New inputs go to the build's corpus; the seeds in the tree are only read.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=9000 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
        "$dir/corpus/$target" "$seeds" >"$dir/$target.log" 2>&1 &
    pids+=($!)
done
failed=0
for index in "${!targets[@]}"; do
    target=${targets[$index]}
    if wait "${pids[$index]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/$target.log")
        echo "$target: ${runs:-?} inputs, no failure"
    else
        failed=1
        echo "$target FAILED (log: $dir/$target.log)"
        grep -E 'broken invariant|ERROR|SUMMARY|Test unit written' "$dir/$target.log" || true
    fi
done
exit "$failed"

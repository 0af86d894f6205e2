#!/usr/bin/env bash
# Builds the program and starts it with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $RUN_PACKAGES
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARON_TESTS=OFF -DTESSARON_BENCH=OFF >/dev/null
cmake --build build/run -j "${JOBS:-$(nproc)}" --target tessaron
exec build/run/src/app/tessaron "$@"

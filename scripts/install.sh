#!/usr/bin/env bash
# Builds the optimised program and installs it under a prefix (default /usr/local):
#   scripts/install.sh [PREFIX]            e.g. scripts/install.sh ~/.local for one user
#   scripts/install.sh --uninstall         removes the files the last install put in place
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/run
if [ "${1:-}" = "--uninstall" ]; then
    [ -f "$build/install_manifest.txt" ] || { echo "Nothing was installed from $build" >&2; exit 1; }
    xargs -d '\n' rm -fv <"$build/install_manifest.txt"
    exit 0
fi
prefix=${1:-/usr/local}
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $RUN_PACKAGES
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARON_TESTS=OFF \
    -DTESSARON_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target tessaron tessaron-render
cmake --install "$build" --prefix "$prefix"

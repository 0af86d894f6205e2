#!/usr/bin/env bash
# Builds the optimised program and installs it under a prefix (default /usr/local):
#   scripts/install.sh [PREFIX]            e.g. scripts/install.sh ~/.local for one user
#   scripts/install.sh --uninstall [PREFIX]  removes what every install there put in place
set -euo pipefail
uninstall=false
if [ "${1:-}" = "--uninstall" ]; then
    uninstall=true
    shift
fi
prefix=${1:-/usr/local}
# A relative prefix is below the caller's folder, as for cmake itself, not below the sources.
case $prefix in
    /*) ;;
    *) prefix=$PWD/$prefix ;;
esac
cd "$(dirname "$0")/.."
build=build/run
if $uninstall; then
    exec cmake -DPREFIX="$prefix" -P cmake/TessaronUninstall.cmake
fi
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $RUN_PACKAGES
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARON_TESTS=OFF \
    -DTESSARON_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target tessaron tessaron-render tessaron-desktop-data
cmake --install "$build" --prefix "$prefix"

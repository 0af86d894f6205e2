#!/usr/bin/env bash
# Builds the Debian package tessaron_VERSION_ARCH.deb in the top folder:
#   scripts/build-deb.sh       then: apt install ./tessaron_1.0.0.1_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/deb
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/ensure-packages.sh $BUILD_PACKAGES $RUN_PACKAGES $PACKAGE_PACKAGES
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTESSARON_TESTS=OFF -DTESSARON_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB >/dev/null)
for deb in "$build"/tessaron_*.deb; do
    mv -f "$deb" .
    echo "Built $(basename "$deb")"
    # Debian's checker, where it is installed: its notes, warnings and errors.
    if command -v lintian >/dev/null 2>&1; then
        lintian -I --pedantic "$(basename "$deb")"
    fi
done

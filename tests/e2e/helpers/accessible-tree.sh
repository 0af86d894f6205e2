#!/bin/sh
# Runs PROGRAM on an accessibility bus of its own, inside a D-Bus session of its own, and prints
# its accessible tree once its window is up:
#   dbus-run-session -- accessible-tree.sh PROGRAM WINDOW-TITLE
set -eu
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" &
program=$!
trap 'kill $program $bus 2>/dev/null || true' EXIT
tries=0
until xdotool search --name "^$2\$" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "no window $2" >&2; exit 1; }
    sleep 0.1
done
/usr/bin/python3 "$(dirname "$0")/accessible-tree.py" Tessaron

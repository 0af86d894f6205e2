#!/bin/sh
# Runs PROGRAM on an accessibility bus of its own, inside a D-Bus session of its own, and prints
# its accessible tree once its window is up, after pressing the KEYS (xdotool's names) in it:
#   dbus-run-session -- accessible-tree.sh PROGRAM WINDOW-TITLE [KEYS...]
# With TREE_AWAITS set, the tree is read again until it holds that text.
set -eu
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" &
program=$!
trap 'kill $program $bus 2>/dev/null || true' EXIT
tries=0
until window=$(xdotool search --name "^$2\$" 2>/dev/null); do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "no window $2" >&2; exit 1; }
    sleep 0.1
done
shift 2
if [ $# -gt 0 ]; then
    xdotool windowfocus --sync "$window"
    for key in "$@"; do xdotool key "$key"; done
fi
/usr/bin/python3 "$(dirname "$0")/accessible-tree.py" Tessaron

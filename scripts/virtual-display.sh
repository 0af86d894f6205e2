# Starts Xvfb on a display no other server uses, when there is no display, and stops it when the
# shell exits. An argument gives the screen's size (default 1280x1024).
start_virtual_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    local size=${1:-1280x1024}
    # -displayfd makes Xvfb choose a free display itself and name it once it accepts clients.
    XVFB_NAMED=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$XVFB_NAMED" >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'kill $XVFB_PID 2>/dev/null || true; rm -f "$XVFB_NAMED"' EXIT
    local n
    for _ in $(seq 200); do
        n=$(tr -dc 0-9 <"$XVFB_NAMED")
        if [ -n "$n" ] && [ "$(tail -c 1 "$XVFB_NAMED")" = "" ]; then
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start" >&2
    return 1
}

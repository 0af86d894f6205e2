#!/usr/bin/env bash
# A PDF printer for tests and for trying printing by hand: a CUPS scheduler of its own (not the
# machine's, no systemd) with one cups-pdf queue, which it makes the default. Needs root, since
# CUPS runs the cups-pdf backend as root.
#
#   scripts/test-printer.sh start DIR   starts it; each printed job becomes a PDF file in DIR/pdf.
#                                       Prints the environment a program prints with, e.g.
#                                       CUPS_SERVER=DIR/cups.sock and PRINTER=<queue>.
#   scripts/test-printer.sh paper DIR SIZE
#                                       makes SIZE the queue's default paper: a page size of
#                                       its PPD (A4, A5, Letter...) or Custom.WxH in points.
#   scripts/test-printer.sh stop DIR    stops it and removes the queue's configuration.
#
# Example: eval "$(scripts/test-printer.sh start /tmp/p)"; export CUPS_SERVER PRINTER;
#          lp /etc/hostname; ls /tmp/p/pdf; scripts/test-printer.sh stop /tmp/p
set -euo pipefail

usage() {
    echo "usage: $0 start|stop DIR, or $0 paper DIR SIZE" >&2
    exit 2
}
[ $# -ge 2 ] || usage
command=$1
dir=$(realpath -m "$2")
# cups-pdf reads its settings from /etc/cups/cups-pdf-QUEUE.conf: one queue name per folder.
queue="tessaron-pdf-$(printf %s "$dir" | md5sum | cut -c1-8)"
conf="/etc/cups/cups-pdf-$queue.conf"

write_config() {
    mkdir -p "$dir"/{etc,spool,cache,state,log,pdf}
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
EOF
    printf 'Out %s\nLog %s\nLabel 0\n' "$dir/pdf" "$dir/log" >"$conf"
}

start() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$0: the PDF printer needs root (CUPS runs cups-pdf as root)" >&2
        exit 1
    fi
    write_config
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    local pid=$!
    echo "$pid" >"$dir/cupsd.pid"
    export CUPS_SERVER="$dir/cups.sock"
    # A loaded machine may take a while to start the scheduler: wait while it runs, up to a
    # minute. lpstat -r ends with 0 either way; only its words tell.
    local deadline=$((SECONDS + 60))
    until [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            rm -f "$dir/cupsd.pid"  # its number may soon be another process's
            echo "$0: the CUPS scheduler did not start; see $dir/log" >&2
            cat "$dir/log/cupsd.out" >&2
            exit 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$0: the CUPS scheduler did not start within a minute; see $dir/log" >&2
            exit 1
        fi
        sleep 0.1
    done
    # lpadmin warns that printer drivers are deprecated: what it says is shown only on failure.
    local said
    if ! said=$(lpadmin -p "$queue" -E -v "cups-pdf:/$queue" \
        -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1); then
        echo "$0: the queue could not be added: $said" >&2
        exit 1
    fi
    lpadmin -d "$queue"
    echo "CUPS_SERVER=$CUPS_SERVER"
    echo "PRINTER=$queue"
}

paper() {
    CUPS_SERVER="$dir/cups.sock" lpadmin -p "$queue" -o "PageSize=$1"
}

stop() {
    if [ -f "$dir/cupsd.pid" ]; then
        local pid
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        # The scheduler still writes its state as it ends: wait, so that DIR can be removed.
        local deadline=$((SECONDS + 60))
        while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.1
        done
        rm -f "$dir/cupsd.pid"
    fi
    rm -f "$conf"
}

case $command in
    start) [ $# -eq 2 ] || usage; start ;;
    paper) [ $# -eq 3 ] || usage; paper "$3" ;;
    stop) [ $# -eq 2 ] || usage; stop ;;
    *) usage ;;
esac

#!/usr/bin/env bash
# xvfb_stop.sh FILE: ends the X server xvfb_start.sh started under FILE.
set -uo pipefail
file="$1"
if [ -s "$file.pid" ]; then
    pid="$(cat "$file.pid")"
    # Only if that number is still an Xvfb: it may have been given to another process.
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
        kill "$pid" 2>/dev/null
    fi
fi
rm -f "$file" "$file.pid"

#!/usr/bin/env bash
# xvfb_start.sh FILE: starts an X server in memory on a free display, writes
# its name (":N") to FILE and its process number to FILE.pid. A server left
# by an earlier run under the same FILE is ended first.
set -euo pipefail
file="$1"
"$(dirname "$0")/xvfb_stop.sh" "$file"

fifo="$(mktemp -u)"
mkfifo "$fifo"
trap 'rm -f "$fifo"' EXIT
# -displayfd: the server picks a free display and names it once it listens.
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
echo $! >"$file.pid"
number=""
if ! read -r -t 30 number <"$fifo" || [ -z "$number" ]; then
    echo "O servidor X (Xvfb) não iniciou" >&2
    exit 1
fi
echo ":$number" >"$file"

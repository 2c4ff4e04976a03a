#!/usr/bin/env bash
# with_sim.sh PORT FLAGS COMMAND...
# Runs COMMAND while a native simulated reader started with FLAGS (one word
# list, may be empty) serves COM<PORT> of the Wine prefix; FLAGS "-" runs
# COMMAND with no reader. Exits with COMMAND's status.
set -euo pipefail
: "${VR52LQ_SIM:?}" "${VR52LQ_WINE_LINKS:?}"
port="$1" flags="$2"
shift 2
# The run's X server (wine_start.sh), for the window.
if [ -n "${VR52LQ_WINE_DISPLAY:-}" ] && [ -s "$VR52LQ_WINE_DISPLAY" ]; then
    DISPLAY="$(cat "$VR52LQ_WINE_DISPLAY")"
    export DISPLAY
fi
if [ "$flags" = "-" ]; then
    exec "$@"
fi

# shellcheck disable=SC2086 # FLAGS is a list of words
exec {simout}< <(exec "$VR52LQ_SIM" --link "$VR52LQ_WINE_LINKS/com$port" $flags 2>&1)
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
# The reader prints its device path once its link is in place.
if ! read -r -t 10 -u "$simout" device || [[ "$device" != /dev/* ]]; then
    echo "O leitor simulado não iniciou: ${device:-sem resposta}" >&2
    exit 1
fi
status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# Ends the run's wineserver and X server (wine_start.sh).
set -uo pipefail
: "${VR52LQ_WINE_DISPLAY:?}"
wineserver -k 2>/dev/null
"$(dirname "$0")/xvfb_stop.sh" "$VR52LQ_WINE_DISPLAY"
exit 0

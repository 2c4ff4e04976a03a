#!/usr/bin/env bash
# Prepares the Wine prefix of the Windows tests, maps COM1..COM4 to the links
# the simulated readers will place, and leaves one wineserver running for the
# whole run (the wine_stop test ends it). A lasting server makes each program
# start in a twentieth of a second; one started by a test program would also
# take that test's pseudo-terminal as its controlling terminal.
set -euo pipefail
: "${WINEPREFIX:?}" "${VR52LQ_WINE_LINKS:?}" "${VR52LQ_WINE_DISPLAY:?}"
here="$(dirname "$0")"

mkdir -p "$VR52LQ_WINE_LINKS" "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -w
# Wine draws the window's tests on an X server of the run's own.
"$here/xvfb_start.sh" "$VR52LQ_WINE_DISPLAY"
DISPLAY="$(cat "$VR52LQ_WINE_DISPLAY")"
export DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Criando o prefixo do Wine em $WINEPREFIX (cerca de 10 s)"
    wineboot -i </dev/null >/dev/null 2>&1
fi
"$here/wine_fonts.sh"
# The registry, not dosdevices: Wine's mount manager resets a com1 link there.
for n in 1 2 3 4; do
    wine reg add 'HKLM\Software\Wine\Ports' /v "COM$n" /t REG_SZ /d "$VR52LQ_WINE_LINKS/com$n" /f </dev/null >/dev/null 2>&1
done
# Courier New, the logs' fixed font on Windows, drawn with DejaVu Sans Mono.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /t REG_SZ /d "DejaVu Sans Mono" /f \
    </dev/null >/dev/null 2>&1
# The mount manager reads the port map when it starts, so start afresh.
wineserver -k 2>/dev/null || true
wineserver -w
# Without -f the server puts itself in the background once it is ready, so
# the next program finds it rather than starting a short-lived one.
setsid wineserver -p </dev/null >/dev/null 2>&1
# The first program of a server also starts Wine's services, which outlive it:
# they must hold no stream of this script's caller, or it would wait for them.
wine reg query 'HKLM\Software\Wine\Ports' </dev/null >/dev/null 2>&1
if [ "$(readlink "$WINEPREFIX/dosdevices/com1")" != "$VR52LQ_WINE_LINKS/com1" ]; then
    echo "O Wine não mapeou COM1 para $VR52LQ_WINE_LINKS/com1" >&2
    exit 1
fi

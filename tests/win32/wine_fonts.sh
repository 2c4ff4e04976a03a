#!/usr/bin/env bash
# Puts Wine's Tahoma in the prefix's font folder: Qt draws the window's texts
# in the system's dialog font, and without it edits stay empty and captions
# grey. Debian's fonts-wine has it, but Wine does not read it from there.
# DejaVu Sans Mono goes beside it, standing in for Windows' Courier New (the
# logs' fixed font), which Wine lacks (wine_start.sh names the replacement).
set -euo pipefail
: "${WINEPREFIX:?}"
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
for name in tahoma.ttf tahomabd.ttf; do
    for folder in /usr/share/wine/fonts /usr/lib/wine/fonts /usr/share/fonts/truetype/wine; do
        if [ -f "$folder/$name" ]; then
            cp -u "$folder/$name" "$fonts/"
            continue 2
        fi
    done
    echo "Fonte $name do Wine não encontrada (Debian: fonts-wine): os textos da janela não aparecerão" >&2
done
if [ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ]; then
    cp -u /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$fonts/"
fi

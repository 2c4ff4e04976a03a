#!/usr/bin/env bash
# make_installer.sh BUILD_DIR OUT_DIR [COMPRESSOR]: installs a Windows build
# (the window, vr52lq-cli.exe and what they need) into a staging folder and
# makes OUT_DIR/vr52lq-setup-<version>.exe from it with NSIS (lzma unless
# COMPRESSOR says otherwise: zlib is quicker for a test). Prints its path.
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$2"
compressor="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [ -z "$version" ] || [ ! -f "$build/console/vr52lq.exe" ]; then
    echo "$build não tem a janela para Windows compilada" >&2
    exit 1
fi
work="$build/installer"
rm -rf "$work"
mkdir -p "$work" "$out"
cmake --install "$build" --prefix "$work/stage" --strip >/dev/null
stage="$work/stage/bin"
# --strip strips the programs only: the DLLs beside them (the MinGW-w64
# runtime, Qt, libpq and OpenSSL) are copied as built, with their symbols
# (libstdc++-6.dll alone is 23.7 MB so). Their copies here lose what no
# program linking them needs.
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# For the uninstaller: every file, then every folder, deepest first.
{
    (cd "$stage" && find . -type f | sort) | while read -r file; do
        printf 'Delete "$INSTDIR\\%s"\n' "${file#./}" | tr '/' '\\'
    done
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
        printf 'RMDir "$INSTDIR\\%s"\n' "${folder#./}" | tr '/' '\\'
    done
} >"$work/files.nsh"

setup="$out/vr52lq-setup-$version.exe"
options=(-V2 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$work/files.nsh" -DOUTFILE="$setup"
         -DSIZE_KB="$(du -sk "$stage" | cut -f1)")
[ -z "$compressor" ] || options+=(-DCOMPRESSOR="$compressor")
makensis "${options[@]}" "$here/vr52lq.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log" >&2
    exit 1
}
echo "$setup"

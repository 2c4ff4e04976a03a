#!/usr/bin/env bash
# Checks the terminal's Debian package: the files it installs, the libraries it
# depends on, and that the installed programs run.
#   check_package.sh [--window] PACKAGE.deb
#   check_package.sh [--window] --from-build BUILD_DIR   builds the package from that build first
# --window: the package must carry the window and its desktop files.
set -euo pipefail

window=0
build=""
deb=""
while [ $# -gt 0 ]; do
    case "$1" in
        --window) window=1 ;;
        --from-build) build="$2"; shift ;;
        *) deb="$1" ;;
    esac
    shift
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FALHA: $*" >&2; failures=$((failures + 1)); }

if [ -n "$build" ]; then
    cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log" >&2
        echo "FALHA: o cpack não gerou o pacote" >&2
        exit 1
    }
    deb="$(ls "$work"/out/vr52lq_*.deb)"
fi
[ -f "$deb" ] || { echo "FALHA: pacote não encontrado: $deb" >&2; exit 1; }

# Exactly these files, nothing else (no libraries, headers or tests).
expected=(./usr/bin/vr52lq-cli ./usr/bin/vr52lq-sim
          ./usr/share/man/man1/vr52lq-cli.1.gz ./usr/share/man/man1/vr52lq-sim.1.gz)
if [ "$window" -eq 1 ]; then
    expected+=(./usr/bin/vr52lq ./usr/share/man/man1/vr52lq.1.gz
               ./usr/share/applications/org.vr52lq.terminal.desktop
               ./usr/share/icons/hicolor/scalable/apps/org.vr52lq.terminal.svg
               ./usr/share/metainfo/org.vr52lq.terminal.metainfo.xml)
fi
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/files" >"$work/files.diff"; then
    fail "os arquivos do pacote não são os esperados:"
    cat "$work/files.diff" >&2
fi
if dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $1 !~ /^-rw[x-]r-[x-]r-[x-]$/' | grep -q .; then
    fail "arquivo com permissões estranhas no pacote"
fi

depends="$(dpkg-deb -f "$deb" Depends)"
wanted=(libc6 libstdc++6 libpq5)
[ "$window" -eq 1 ] && wanted+=(libqt6widgets6 qt6-qpa-plugins)
for lib in "${wanted[@]}"; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends não tem $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
version="$(dpkg-deb -f "$deb" Version)"
programs=(vr52lq-cli vr52lq-sim)
[ "$window" -eq 1 ] && programs+=(vr52lq)
for program in "${programs[@]}"; do
    # No display: the window's --help and --version answer before it would open.
    said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --version)" \
        || fail "$program --version falhou"
    [[ "$said" == "$program $version" ]] || fail "versão inesperada: $said"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --help >/dev/null || fail "$program --help falhou"
    page="$work/root/usr/share/man/man1/$program.1.gz"
    heading="^\.TH ${program^^} 1 "
    zcat "$page" | grep -q "$heading" || fail "página de manual ilegível: $program"
    # man itself finds no fault in it (warnings on stderr).
    if command -v man >/dev/null; then
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
        [ -z "$warnings" ] || fail "avisos do man em $program.1: $warnings"
    fi
done

if [ "$window" -eq 1 ]; then
    desktop-file-validate "$work/root/usr/share/applications/org.vr52lq.terminal.desktop" || fail "desktop-file-validate"
    appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.vr52lq.terminal.metainfo.xml" >"$work/as.log" 2>&1 \
        || { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "Pacote conferido: $(basename "$deb")"

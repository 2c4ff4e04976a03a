#!/usr/bin/env bash
# installer_check.sh SETUP: installs SETUP (vr52lq-setup-<version>.exe)
# silently into a fresh Wine prefix for every user (/S /ALLUSERS), runs the
# installed vr52lq-cli.exe against the simulated reader on COM1 (VR52LQ_SIM:
# the native vr52lq-sim), starts the installed window, then uninstalls it and
# checks that nothing it installed is left, while the production record the
# tool wrote in the user's folder is. Then the same for the user alone
# (/S /CURRENTUSER: their own programs folder, Start menu and HKCU entry).
set -uo pipefail
setup="$(realpath "$1")"
: "${VR52LQ_SIM:?}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" QT_QPA_PLATFORM=windows
export VR52LQ_WINE_LINKS="$work/links" VR52LQ_WINE_DISPLAY="$work/display"
cleanup() {
    "$here/wine_stop.sh"
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FALHOU: $*" >&2
    failures=$((failures + 1))
}

"$here/wine_start.sh" >/dev/null || exit 1
DISPLAY="$(cat "$VR52LQ_WINE_DISPLAY")"
export DISPLAY

folder="$WINEPREFIX/drive_c/Program Files/VR52LQ"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Terminal VR52LQ.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VR52LQ'

user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VR52LQ'
registered() { wine reg query "$1" /v DisplayName </dev/null 2>/dev/null | grep -q "Terminal VR52LQ"; }

# installed_in FOLDER SHORTCUT KEY OTHER_KEY: every file where it belongs, the
# Start menu entry, and the Add/Remove entry under KEY only.
installed_in() {
    local file
    for file in vr52lq.exe vr52lq-cli.exe desinstalar.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
        libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libpq.dll libssl-3-x64.dll libcrypto-3-x64.dll \
        platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_pt_BR.qm; do
        [ -f "$1/$file" ] || fail "não instalado: $file em $1"
    done
    [ -f "$2" ] || fail "sem atalho no menu Iniciar: $2"
    registered "$3" || fail "sem entrada em Adicionar/Remover programas em $3"
    ! registered "$4" || fail "entrada em Adicionar/Remover programas também em $4"
}

# uninstall FOLDER SHORTCUT KEY: the uninstaller hands its work to a copy of
# itself in the temporary folder and returns at once: its end shows as its
# last step, the key removed.
uninstall() {
    wine "$1/desinstalar.exe" /S </dev/null >/dev/null 2>&1 || fail "desinstalar.exe /S saiu com $?"
    local deadline=$((SECONDS + 120))
    while wine reg query "$3" </dev/null >/dev/null 2>&1 && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.5
    done
    ! wine reg query "$3" </dev/null >/dev/null 2>&1 || fail "sobrou a entrada em Adicionar/Remover programas"
    [ ! -e "$1" ] || { fail "sobrou a pasta do programa:"; find "$1" >&2; }
    [ ! -e "$2" ] || fail "sobrou o atalho no menu Iniciar"
}

wine "$setup" /S /ALLUSERS </dev/null >"$work/setup.txt" 2>&1 || fail "setup.exe /S /ALLUSERS saiu com $?"
installed_in "$folder" "$shortcut" "$key" "$user_key"

# The installed tool against the reader, and a serial number kept in the record.
cli='C:\Program Files\VR52LQ\vr52lq-cli.exe'
"$here/with_sim.sh" 1 "--tag 0012345678" wine "$cli" --port 1 read-tag </dev/null >"$work/cli.txt" 2>&1
grep -qF "Hexa: 0012345678 - Decimal: 305419896" "$work/cli.txt" || { fail "read-tag"; cat "$work/cli.txt" >&2; }
"$here/with_sim.sh" 1 "" wine "$cli" --port 1 serial-number 05 001 </dev/null >"$work/cli.txt" 2>&1
grep -qF "TAG lido!!" "$work/cli.txt" || { fail "serial-number"; cat "$work/cli.txt" >&2; }

# One record for both systems: the installed tool numbers a tag through a
# line's server (TLS only, a password kept in the user's pgpass.conf), and a
# Linux station (the native tool beside the simulator) is refused that number.
native_cli="$(dirname "$VR52LQ_SIM")/../cli/vr52lq-cli"
if [ -x "$native_cli" ] && [ -n "$(find /usr/lib/postgresql -name pg_ctl 2>/dev/null)" ]; then
    password="Senha-da-Linha-$RANDOM$RANDOM"
    pg="$(mktemp -d /tmp/vr52lq-pg-XXXXXX)"
    if port="$("$here/postgres_tls_server.sh" start "$pg" "$password")"; then
        appdata="$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' ! -path '*/Public/*' | head -n 1)"
        mkdir -p "$appdata/postgresql"
        echo "localhost:$port:postgres:postgres:$password" >"$appdata/postgresql/pgpass.conf"
        url="host=localhost port=$port user=postgres dbname=postgres sslmode=verify-full"
        # Each station remembers the record it numbers against: the Linux
        # tool's memory is the check's own, never the machine user's.
        # A backslash in a connection string escapes the next character:
        # Windows takes the path with forward slashes.
        windows_url="$url sslrootcert=$(winepath -w "$pg/ca.crt" | tr '\\' /)"
        # This station numbered through its own file above: moving it to the
        # line's server is a person's act, as on a real line.
        VR52LQ_RECORD_URL="$windows_url" VR52LQ_STATION="Windows" wine "$cli" record-init </dev/null \
            >"$work/init.txt" 2>&1 || { fail "record-init pelo servidor"; cat "$work/init.txt" >&2; }
        VR52LQ_RECORD_URL="$windows_url" VR52LQ_STATION="Windows" \
            "$here/with_sim.sh" 1 "" wine "$cli" --port 1 serial-number 05 077 </dev/null >"$work/cli.txt" 2>&1
        grep -qF "TAG lido!!" "$work/cli.txt" || { fail "serial-number pelo servidor"; cat "$work/cli.txt" >&2; }
        grep -qF "$password" "$work/cli.txt" && fail "a senha apareceu na saída"
        echo "localhost:$port:postgres:postgres:$password" >"$work/pgpass"
        chmod 600 "$work/pgpass"
        exec {linux_sim}< <(exec "$VR52LQ_SIM" --link "$work/linux-com" 2>&1)
        linux_sim_pid=$!
        read -r -t 10 -u "$linux_sim" _ || true
        PGPASSFILE="$work/pgpass" VR52LQ_RECORD_URL="$url sslrootcert=$pg/ca.crt" VR52LQ_STATION="Linux" \
            VR52LQ_STATION_FILE="$work/linux-station.ini" \
            "$native_cli" --device "$work/linux-com" serial-number 05 077 </dev/null >"$work/linux.txt" 2>&1 &&
            fail "a estação Linux gravou o número que o Windows gravou"
        grep -qF "já gravado" "$work/linux.txt" && grep -qF "(Windows)" "$work/linux.txt" ||
            { fail "a estação Linux não foi recusada pelo registro"; cat "$work/linux.txt" >&2; }
        kill "$linux_sim_pid" 2>/dev/null || true
        exec {linux_sim}<&-
        "$here/postgres_tls_server.sh" stop "$pg"
    else
        fail "o servidor PostgreSQL do teste não iniciou"
    fi
    rm -rf "$pg"
else
    echo "Sem o servidor PostgreSQL ou a ferramenta nativa: o registro no servidor não foi conferido" >&2
fi

# The installed window starts with its plugins and draws every tab.
wine 'C:\Program Files\VR52LQ\vr52lq.exe' --screenshot "$work/shots" </dev/null >"$work/window.txt" 2>&1 ||
    { fail "a janela instalada não abriu ($?)"; cat "$work/window.txt" >&2; }
for n in 1 2 3 4 5 6; do
    [ -s "$work/shots/tab$n.png" ] || fail "a janela não desenhou a aba $n"
done

uninstall "$folder" "$shortcut" "$key"
# What the technician made is theirs: the uninstaller leaves it.
[ -n "$(find "$WINEPREFIX/drive_c/users" -name registro-producao.sqlite)" ] ||
    fail "o registro de produção do usuário sumiu"

# Only for this user, as one without administrator rights installs: their
# own programs folder, Start menu and HKCU entry, nothing for every user.
profile="$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)"
user_folder="$profile/AppData/Local/Programs/VR52LQ"
user_shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Terminal VR52LQ.lnk"
wine "$setup" /S /CURRENTUSER </dev/null >"$work/setup.txt" 2>&1 || fail "setup.exe /S /CURRENTUSER saiu com $?"
installed_in "$user_folder" "$user_shortcut" "$user_key" "$key"
[ ! -e "$folder" ] || fail "instalado só para o usuário, mas também em Program Files"
wine "$user_folder/vr52lq-cli.exe" --version </dev/null >"$work/cli.txt" 2>&1 ||
    { fail "vr52lq-cli.exe --version instalado para o usuário"; cat "$work/cli.txt" >&2; }
uninstall "$user_folder" "$user_shortcut" "$user_key"

[ "$failures" -eq 0 ] && echo "Instalador conferido: instala, roda e desinstala sob o Wine, para todos e só para o usuário"
exit $((failures > 0))

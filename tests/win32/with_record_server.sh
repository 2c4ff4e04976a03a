#!/usr/bin/env bash
# with_record_server.sh COMMAND...: runs COMMAND (under Wine) with a line's
# record server of its own (postgres_tls_server.sh: TLS only, a password),
# the password in the Wine user's %APPDATA%\postgresql\pgpass.conf and the
# station's connection string in VR52LQ_TEST_RECORD_URL. Exits with
# COMMAND's status.
set -uo pipefail
: "${WINEPREFIX:?}"
here="$(cd "$(dirname "$0")" && pwd)"
pg="$(mktemp -d /tmp/vr52lq-pg-XXXXXX)"
password="Senha-da-Linha-$RANDOM$RANDOM"
appdata="$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' ! -path '*/Public/*' | head -n 1)"
pgpass="$appdata/postgresql/pgpass.conf"
cleanup() {
    "$here/postgres_tls_server.sh" stop "$pg" 2>/dev/null
    rm -rf "$pg" "$pgpass"
}
trap cleanup EXIT
port="$("$here/postgres_tls_server.sh" start "$pg" "$password")" || exit 1
mkdir -p "$(dirname "$pgpass")"
echo "localhost:$port:postgres:postgres:$password" >"$pgpass"
# A backslash escapes the next character in a connection string: the CA's
# Windows path goes with forward slashes.
VR52LQ_TEST_RECORD_URL="host=localhost port=$port user=postgres dbname=postgres sslmode=verify-full sslrootcert=$(winepath -w "$pg/ca.crt" | tr '\\' /)"
export VR52LQ_TEST_RECORD_URL
status=0
"$@" || status=$?
exit "$status"

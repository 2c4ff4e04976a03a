#!/usr/bin/env bash
# postgres_tls_server.sh start DIR PASSWORD: a PostgreSQL server of the test's
# own in DIR (a fresh folder), set up as a line's record server is: on
# 127.0.0.1 only over TLS and with a password (SCRAM), with a certificate for
# "localhost" signed by a CA made in DIR (DIR/ca.crt). Prints its port.
# postgres_tls_server.sh stop DIR: stops it. Run as root, the server runs as
# the "postgres" user (it refuses root).
set -euo pipefail
what="$1" dir="$2"
bin="$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/pg_ctl" ] || { echo "sem o servidor PostgreSQL (pacote postgresql)" >&2; exit 1; }
as_server() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
if [ "$what" = stop ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    exit 0
fi
password="$3"
[ "$(id -u)" != 0 ] || chown postgres "$dir"
printf '%s\n' "$password" >"$dir/password"
chmod 644 "$dir/password"
as_server "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C --no-sync \
    --pwfile="$dir/password" >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
# The folder's socket for the test's own use; the network only over TLS.
printf 'local all all trust\nhostssl all all 127.0.0.1/32 scram-sha-256\n' >"$dir/data/pg_hba.conf"
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$dir/names.cnf"
{
    as_server openssl req -x509 -newkey rsa:2048 -nodes -keyout "$dir/ca.key" -out "$dir/ca.crt" -days 2 \
        -subj "/CN=vr52lq test CA"
    as_server openssl req -newkey rsa:2048 -nodes -keyout "$dir/server.key" -out "$dir/server.csr" \
        -subj "/CN=localhost"
    as_server openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" -CAcreateserial \
        -out "$dir/server.crt" -days 2 -extfile "$dir/names.cnf"
    as_server chmod 600 "$dir/server.key"
} >"$dir/certificates.log" 2>&1 || { cat "$dir/certificates.log" >&2; exit 1; }
# A port nobody answers on now (the server fails to start on one taken
# meanwhile, and another is tried).
for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 30000))
    (: <"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    if as_server "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" -o "-k $dir -c fsync=off \
-c listen_addresses=127.0.0.1 -c port=$port -c ssl=on -c ssl_cert_file=$dir/server.crt \
-c ssl_key_file=$dir/server.key" start >/dev/null; then
        echo "$port"
        exit 0
    fi
done
cat "$dir/server.log" >&2
exit 1

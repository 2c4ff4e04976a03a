#!/usr/bin/env bash
# cli_case.sh CLI CASE: one case of the Windows command-line tool under Wine,
# against the simulated reader with_sim.sh started on COM$VR52LQ_TEST_PORT.
set -uo pipefail
cli="$1" case="$2"
port="${VR52LQ_TEST_PORT:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# A production record of the case's own: numbers written by an earlier run
# in the same Wine prefix would be repeats.
VR52LQ_RECORD_PATH="$(winepath -w "$work/registro.sqlite")"
export VR52LQ_RECORD_PATH
# The station's memory of its record too: the prefix's own would know the
# record of the case before.
VR52LQ_STATION_FILE="$(winepath -w "$work/estacao.ini")"
export VR52LQ_STATION_FILE

failures=0
fail() {
    echo "FALHOU: $*" >&2
    failures=$((failures + 1))
}
# expect_status WANTED GOT WHAT
expect_status() {
    [ "$1" = "$2" ] && return
    fail "$3: saída $2, esperada $1"
    sed 's/^/    out: /' out.txt >&2
    sed 's/^/    err: /' err.txt >&2
}
# expect_text TEXT FILE WHAT
expect_text() {
    grep -qF -- "$1" "$2" || { fail "$3: falta \"$1\""; sed 's/^/    /' "$2" >&2; }
}
run() {
    wine "$cli" "$@" >out.txt 2>err.txt
}

# The list file the reader's memory takes and gives back: 600 records, an odd
# step through the 24-bit tags so that letters and digits mix.
write_list() {
    printf 'VR52LQ\r\n'
    for ((k = 0; k < 600; k++)); do
        printf '%06X*Leitor %06d\r\n' $(((k * 0x2B1F7 + 0xA0000) & 0xFFFFFF)) "$k"
    done
}

# Every other command once, as the Linux table runs them: a write, then the
# read that shows it came through the reader. ARGUMENTS|TEXT THE TOOL PRINTS
# (none: the command prints nothing and only its exit status counts)
COMMANDS=(
    "write-facility FF|Gravação concluída!"
    "read-facility|Leitura concluída: \$FF"
    "write-serial 123456|Gravação concluída!"
    "read-serial|Leitura concluída!: 123456"
    "write-timeout 200|Tempo gravado com sucesso!!"
    "read-timeout|Tempo: 200"
    "write-supply-delay 1500|Delay gravado!!"
    "read-supply-delay|Tempo de delay: 1500 ms"
    "write-relay-time 1000|Tempo = 1000 ms."
    "write-protocol 2 --send-always|Gravação concluída!"
    "read-protocol|VR52LQ com confirmação + Enviar o tempo todo"
    "read-head|Leitura concluída!: \$80"
    "read-inputs|RELÉ: 0"
    "read-tag|Hexa: 0012345678 - Decimal: 305419896"
    "relay on|"
    "pulse-relay 200|"
    "active-tag --antenna 0 --time 0 --instruction 2 --bits 12|Comunicação OK!! TEMPO: "
    "serial-number 07 15|TAG lido!!"
    "page-test --steps 2 --interval 100|Gravação ok: 2"
)

case "$case" in
commands)
    for entry in "${COMMANDS[@]}"; do
        read -r -a args <<<"${entry%%|*}"
        run --port "$port" "${args[@]}"
        expect_status 0 $? "${args[*]}"
        [ -z "${entry#*|}" ] || expect_text "${entry#*|}" out.txt "${args[*]}"
    done
    ;;
ports)
    # A port the system names is there: the reader's COM is listed and not
    # marked missing; one Wine does not map is.
    run list-ports
    expect_status 0 $? list-ports
    expect_text "COM $port: \\\\.\\COM$port (padrão)" out.txt list-ports
    expect_text "COM 8: \\\\.\\COM8 (padrão, ausente)" out.txt list-ports
    expect_text "Dispositivos encontrados:" out.txt list-ports
    expect_text "  \\\\.\\COM$port" out.txt list-ports
    ;;
beep)
    run --trace=raw --port "$port" beep
    expect_status 0 $? beep
    expect_text "TX 02 AA 1E 48 00 1C 03 31 04" err.txt "pedido do beep"
    expect_text "RX 1C 4F 4B 03 85 04" err.txt "resposta OK"
    ;;
late-reply)
    # Every reply comes 7 s late: each call gives up on its own, and none
    # takes the one before's (the timeout's 45 read as the facility code).
    run --port "$port" read-timeout
    expect_status 1 $? "read-timeout com resposta atrasada"
    run --trace --port "$port" read-facility
    expect_status 1 $? "read-facility depois da resposta atrasada"
    grep -qF '$2D' out.txt && fail "read-facility tomou a resposta atrasada"
    expect_text "atrasada, descartada" err.txt "a resposta atrasada descartada no trace"
    expect_text "falha: byERR = 07" err.txt "a própria resposta atrasada também"
    # The last late reply is still on its way, and the tool leaves a mark in
    # the prefix's temporary folder for the next program on COM$port to wait
    # it out; the next test there talks to a reader of its own, with no reply
    # coming, and would wait for nothing.
    find "$WINEPREFIX/drive_c/users" -maxdepth 3 -name 'vr52lq-resposta-*.txt' -delete
    ;;
failure)
    run --port "$port" beep
    expect_status 1 $? "beep com checksum errado"
    expect_text "Erro de comunicação!! byERR = 08" err.txt "código 08"
    ;;
no-port)
    # COM1 to COM4 are mapped for the run; COM8 is in the tool's range but not there.
    run --port 8 beep
    expect_status 2 $? "porta inexistente"
    expect_text "A porta COM8 não existe" err.txt "mensagem da porta"
    ;;
capture)
    run --trace=raw --port "$port" capture --protocol 2 --frames 3 --answer beep
    expect_status 0 $? captura
    [ "$(grep -cF " - TAG: 0012345678 - Decimal: 305419896" out.txt)" = 3 ] || fail "três TAGs"
    expect_text "Captura finalizada!" out.txt "fim da captura"
    # Every frame is answered with a beep, and the reader says OK to each.
    [ "$(grep -cF "TX 02 AA 1E 48 00 1C 03 31 04" err.txt)" -ge 3 ] || fail "três respostas"
    [ "$(grep -cF "RX 1C 4F 4B 03 85 04" err.txt)" -ge 3 ] || fail "três OK"
    ;;
list-round-trip)
    # Names with accents, which the checks before a transfer must find too.
    write_list >"lista de ação.txt"
    run --port "$port" upload-list "lista de ação.txt"
    expect_status 0 $? upload-list
    expect_text "Lista gravada com sucesso!!" out.txt upload-list
    run --port "$port" download-list "cópia.txt"
    expect_status 0 $? download-list
    cmp "lista de ação.txt" "cópia.txt" || fail "o arquivo baixado difere do enviado"
    run --port "$port" download-list NUL
    expect_status 1 $? "download-list para NUL"
    expect_text "não é um arquivo comum" err.txt "download-list para NUL"
    ;;
*)
    fail "caso desconhecido: $case"
    ;;
esac
exit $((failures > 0))

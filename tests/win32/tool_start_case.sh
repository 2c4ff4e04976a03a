#!/usr/bin/env bash
# tool_start_case.sh OBJDUMP CLI: the Windows tool starts with nothing but
# KERNEL32 and the C runtime. Its import table names no other DLL (SHELL32
# for the command line would bring USER32, GDI32 and three more into every
# run), and under Wine a run that asks for nothing else (--version, an
# operation on the reader of COM$VR52LQ_TEST_PORT) loads nothing else:
# the PostgreSQL client, WS2_32 and the rest wait for their first use.
set -uo pipefail
objdump="$1" cli="$2"
port="${VR52LQ_TEST_PORT:-1}"
allowed='kernel32.dll msvcrt.dll'
# What Wine loads for any program: its own layers under KERNEL32.
wine_own='ntdll.dll kernelbase.dll'

failures=0
# only_allowed WHAT LIST...: each name (any case) is one of $allowed.
only_allowed() {
    local what="$1" name
    shift
    for name in "$@"; do
        case " $allowed $wine_own " in
        *" ${name,,} "*) ;;
        *) echo "FALHOU: $what: $name" >&2; failures=$((failures + 1)) ;;
        esac
    done
}

mapfile -t imports < <("$objdump" -p "$cli" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ "${#imports[@]}" -eq 0 ]; then
    echo "FALHOU: nenhuma DLL importada lida de $cli" >&2
    exit 1
fi
only_allowed "importada" "${imports[@]}"

# Each run must succeed: a beep that never reached the port would prove
# nothing about what an operation loads.
trace="$(mktemp)"
trap 'rm -f "$trace"' EXIT
for run in "--version" "--port $port beep"; do
    # shellcheck disable=SC2086 # each run is a list of words
    WINEDEBUG=+loaddll wine "$cli" $run 2>"$trace" >/dev/null
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "FALHOU: $run: saída $status" >&2
        failures=$((failures + 1))
    fi
    # The DLLs the run loaded, by file name, from Wine's trace.
    mapfile -t dlls < <(sed -n 's/.*Loaded L"\([^"]*\)".*/\1/p' "$trace" | sed 's/.*\\//' | grep -vi '\.exe$')
    if [ "${#dlls[@]}" -eq 0 ]; then
        echo "FALHOU: $run: o Wine não disse o que carregou" >&2
        failures=$((failures + 1))
    fi
    only_allowed "carregada por $run" "${dlls[@]}"
done
exit $((failures > 0))

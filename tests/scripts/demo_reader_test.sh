#!/usr/bin/env bash
# Run by CTest: the simulated reader that scripts/run --simulator starts has a
# tag before it, so a newcomer's first tag read reads it.
# demo_reader_test.sh VR52LQ_SIM VR52LQ_CLI
source "$(dirname "$0")/../../scripts/common.sh"

sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT

start_demo_reader "$1"
out="$("$2" --device "$sim_device" read-tag)"
case "$out" in
    "Hexa: $DEMO_TAG - Decimal: "*) echo "read-tag: $out" ;;
    *) echo "the demo reader's tag was not read: $out" >&2; exit 1 ;;
esac

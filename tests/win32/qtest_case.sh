#!/usr/bin/env bash
# qtest_case.sh PROGRAM CASE: runs one case of a Qt test program under Wine
# and prints its report. A Qt test under Wine loses what it writes to a pipe
# (it never reaches CTest), so the report goes to a file and is shown from
# there. Exits with the program's status.
set -uo pipefail
program="$1" case="$2"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
wine "$program" "$case" -o "$(winepath -w "$report"),txt"
status=$?
cat "$report"
exit "$status"

#!/usr/bin/env bash
# The stand-in's end-to-end tests: the real client library against the stand-in over a private
# PostgreSQL 15 with the shim and the migrations. Prints "N passed, N failed".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$here" && NO_COLOR=1 npx vitest run 2>&1) | tee "$log"
passed=$(grep -E '^ *Tests +' "$log" | tail -n 1 | sed -nE 's/.* ([0-9]+) passed.*/\1/p')
failed=$(grep -E '^ *Tests +' "$log" | tail -n 1 | sed -nE 's/.* ([0-9]+) failed.*/\1/p')
passed=${passed:-0}
failed=${failed:-0}
# A run that never reached its summary (set-up failure) counts as one failure.
if ! grep -qE '^ *Tests +' "$log"; then failed=1; fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

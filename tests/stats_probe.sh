#!/usr/bin/env bash
# The statistics pages' figures against the native engine: web tests that drive the page
# through `varn-probe session`. Needs build/bin/varn-probe; ends with "N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VARN_PROBE=${VARN_PROBE:-$root/build/bin/varn-probe}
if [ ! -x "$VARN_PROBE" ]; then
  echo "statistics against the native engine: $VARN_PROBE is missing"
  echo "0 passed, 1 failed"
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$root/web" && NO_COLOR=1 npm run --silent test:probe 2>&1) | tee "$log"
ok=$(grep -E '^ *Tests +.*[0-9]+ passed' "$log" | tail -n 1 | sed -E 's/.* ([0-9]+) passed.*/\1/')
bad=$(grep -E '^ *Tests +.*[0-9]+ failed' "$log" | tail -n 1 | sed -E 's/.* ([0-9]+) failed.*/\1/')
if [ -z "$ok$bad" ]; then bad=1; fi
echo "${ok:-0} passed, ${bad:-0} failed"
[ "${bad:-0}" -eq 0 ]

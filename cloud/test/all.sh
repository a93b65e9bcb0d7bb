#!/usr/bin/env bash
# Every cloud test: the database tests (pgTAP), the function's type check and Vitest units. Prints "N passed, N failed".
set -uo pipefail
cloud=$(cd "$(dirname "$0")/.." && pwd)
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$cloud/test/run.sh" 2>&1 | tee "$log"
w=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
if [ -n "$w" ]; then
  passed=$((passed + $(cut -d' ' -f1 <<<"$w"))); failed=$((failed + $(cut -d' ' -f3 <<<"$w")))
else
  failed=$((failed + 1))
fi

if [ -f "$cloud/package.json" ]; then
  if ! (cd "$cloud" && npx tsc --noEmit -p tsconfig.json); then
    echo "cloud tests: the function does not type-check" >&2
    failed=$((failed + 1))
  fi
  if (cd "$cloud" && NO_COLOR=1 npx vitest run 2>&1 | tee "$log"); then
    w=$(grep -E '^ *Tests +[0-9]+ passed' "$log" | tail -n 1 | sed -E 's/.*Tests +([0-9]+) passed.*/\1/')
    passed=$((passed + ${w:-0}))
  else
    w=$(grep -E '^ *Tests +.*failed' "$log" | tail -n 1 | sed -E 's/.* ([0-9]+) failed.*/\1/')
    failed=$((failed + ${w:-1}))
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# The sign-in flows of the interface with the real client library against the local cloud
# stand-in, which this script starts on a free port over a throw-away data folder.
# Prints "N passed, N failed".
set -uo pipefail
web=$(cd "$(dirname "$0")/.." && pwd)
root=$(dirname "$web")
if [ ! -x /usr/lib/postgresql/15/bin/initdb ]; then
  echo "stand-in sign-in tests: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)"
  echo "0 passed, 0 failed"
  exit 0
fi
dir=$(mktemp -d /tmp/varn-signin-cloud.XXXXXX)
chmod 755 "$dir" # the database runs as its own user and must reach its folder
out="$dir/start.out"
VARN_CLOUD_DIR="$dir/data" STANDIN_PORT=0 STANDIN_EMAIL_INTERVAL=0 "$root/cloud/standin/start.sh" >"$out" 2>&1 &
pid=$!
cleanup() {
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 1 600); do
  grep -q 'Local cloud ready' "$out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
url=$(sed -nE 's/^ *address: *(.*)$/\1/p' "$out")
if [ -z "$url" ]; then
  cat "$out"
  echo "stand-in sign-in tests: the stand-in did not start"
  echo "0 passed, 1 failed"
  exit 1
fi
# shellcheck disable=SC1091
. "$dir/data/secrets.env"
log="$dir/vitest.log"
(cd "$web" && VARN_STANDIN_URL="$url" VARN_STANDIN_KEY="$STANDIN_PUBLISHABLE_KEY" VARN_STANDIN_HOOK_KEY="$STANDIN_HOOK_KEY" \
  NO_COLOR=1 npx vitest run --config vitest.standin.config.ts 2>&1) | tee "$log"
passed=$(grep -E '^ *Tests +' "$log" | tail -n 1 | sed -nE 's/.* ([0-9]+) passed.*/\1/p')
failed=$(grep -E '^ *Tests +' "$log" | tail -n 1 | sed -nE 's/.* ([0-9]+) failed.*/\1/p')
grep -qE '^ *Tests +' "$log" || failed=1
echo "${passed:-0} passed, ${failed:-0} failed"
[ "${failed:-0}" -eq 0 ]

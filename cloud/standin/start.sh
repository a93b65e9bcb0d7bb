#!/usr/bin/env bash
# One command for a local cloud: a private PostgreSQL 15 (own data folder, Unix socket only,
# run through runuser) with the platform shim and every migration, and the stand-in of the
# platform's auth, REST and functions servers on loopback. Prints the address and publishable
# key to build the application against; Ctrl-C stops both.
#
# Settings (environment): VARN_CLOUD_DIR (data folder, default cloud/standin/.local; kept across
# starts, so accounts and runs survive), STANDIN_PORT (default 54321), STANDIN_OAUTH_EMAIL (the
# Google/Discord stand-in signs this address in without showing its page), STANDIN_EMAIL_INTERVAL
# (seconds between two mailed codes to one address, default 60 as on the platform).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=${VARN_CLOUD_DIR:-$here/.local}
export STANDIN_PORT=${STANDIN_PORT:-54321}

cloud=$(dirname "$here")
if [ ! -d "$cloud/node_modules/pg" ]; then (cd "$cloud" && npm ci --no-audit --no-fund --loglevel=error); fi
"$here/pgserver.sh" start "$dir"
node_pid=
cleanup() {
  if [ -n "$node_pid" ]; then kill "$node_pid" 2>/dev/null || true; wait "$node_pid" 2>/dev/null || true; fi
  "$here/pgserver.sh" stop "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Secrets are made once per data folder, readable by the owner only; none is committed.
secrets="$dir/secrets.env"
if [ ! -f "$secrets" ]; then
  (umask 077 && node -e '
    const c = require("node:crypto");
    const r = (n) => c.randomBytes(n).toString("base64url");
    console.log(`STANDIN_JWT_SECRET=${r(32)}`);
    console.log(`STANDIN_PUBLISHABLE_KEY=sb_publishable_${r(18)}`);
    console.log(`STANDIN_HOOK_KEY=${r(24)}`);' >"$secrets")
fi
set -a
# shellcheck disable=SC1090
. "$secrets"
set +a
export STANDIN_PGHOST="$dir/sock"

log="$dir/standin.log"
(cd "$here" && exec node --import tsx src/main.ts) >"$log" 2>&1 &
node_pid=$!
for _ in $(seq 1 100); do
  grep -q 'standin: listening on' "$log" 2>/dev/null && break
  kill -0 "$node_pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
url=$(sed -nE 's/.*standin: listening on (.*)$/\1/p' "$log" | tail -n 1)
[ -n "$url" ] || { cat "$log" >&2; exit 1; }

cat <<INFO
Local cloud ready (stand-in of the hosted platform, test use only).
  address:         $url
  publishable key: $STANDIN_PUBLISHABLE_KEY
Build the application against it with these two values as its cloud address and publishable key.
Test hooks (header x-standin-hook-key, value STANDIN_HOOK_KEY in $secrets):
  GET $url/__standin/mailbox?email=ADDRESS   the e-mailed codes
  GET $url/__standin/requests                the recorded requests
  POST $url/__standin/refresh                refresh the community figures
  POST $url/__standin/reset                  remove every account, run and report
Log: $log. Press Ctrl-C to stop.
INFO
wait "$node_pid"

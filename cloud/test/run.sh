#!/usr/bin/env bash
# Runs the database tests: a private PostgreSQL 15 (own data folder, Unix socket only), the
# platform shim, every migration, then the pgTAP files through pg_prove. Prints "N passed, N failed".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cloud=$(dirname "$here")
pgbin=${PGBIN:-/usr/lib/postgresql/15/bin}

have_tools() {
  [ -x "$pgbin/initdb" ] && command -v pg_prove >/dev/null 2>&1 &&
    [ -f /usr/share/postgresql/15/extension/pgtap.control ]
}
if ! have_tools; then
  # The set-up installs PostgreSQL 15, pgTAP and pg_prove from Debian when they are missing.
  "$(dirname "$cloud")/tools/setup.sh" >&2
  if ! have_tools; then
    echo "cloud tests: PostgreSQL 15 and pgTAP are missing" >&2
    echo "0 passed, 1 failed"; exit 1
  fi
fi

work=$(mktemp -d /tmp/varn-pg.XXXXXX)
chmod 755 "$work"
as_db=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$work"
  as_db=(runuser -u postgres --)
fi
started=0
cleanup() {
  if [ "$started" -eq 1 ]; then "${as_db[@]}" "$pgbin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

"${as_db[@]}" "$pgbin/initdb" -D "$work/data" -U postgres -A trust --no-sync >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log" >&2; echo "0 passed, 1 failed"; exit 1; }
"${as_db[@]}" "$pgbin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
  -o "-c listen_addresses='' -k $work -c fsync=off -c timezone=UTC" start >/dev/null ||
  { cat "$work/server.log" >&2; echo "0 passed, 1 failed"; exit 1; }
started=1

export PGHOST=$work PGUSER=postgres PGDATABASE=postgres
psql_q() { "${as_db[@]}" env PGHOST="$PGHOST" psql -X -q -v ON_ERROR_STOP=1 -U postgres -d postgres "$@"; }

setup_ok=1
psql_q -c 'create extension pgtap' >/dev/null || setup_ok=0
for f in "$here/shim.sql" "$cloud"/migrations/*.sql "$here/helpers.sql"; do
  [ -f "$f" ] || continue
  psql_q <"$f" >/dev/null || { echo "cloud tests: $f failed to apply" >&2; setup_ok=0; break; }
done
if [ "$setup_ok" -ne 1 ]; then echo "0 passed, 1 failed"; exit 1; fi

probe=${VARN_PROBE:-$(dirname "$cloud")/build/bin/varn-probe}
if [ -x "$probe" ]; then
  history="$work/appdata/SlayTheSpire2/steam/76561198000000001/profile1/saves/history"
  mkdir -p "$history"
  python3 - "$here/fixtures" "$history" <<'PY'
import json, pathlib, shutil, sys
src, dst = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for e in json.loads((src / "rows.json").read_text()):
    if e["player"] == "anon" and e["row"]["player_count"] == 1:
        shutil.copy(src / e["file"], dst)
PY
  printf 'initialize {}\nget_stats_summary {"filter": null}\n' |
    APPDATA="$work/appdata" HOME="$work" "$probe" session 2>/dev/null |
    sed -n 's/^ok //p' | tail -n 1 >"$work/native.json"
  [ -s "$work/native.json" ] || rm -f "$work/native.json"
else
  echo "cloud tests: $probe not built; the native comparison is skipped" >&2
fi

# Fixture runs: the rows the interface would upload and each run file's raw document.
fixtures="$here/fixtures"
{
  echo "create table tests.fixture_runs (player text, file text primary key, run_row jsonb, raw jsonb);"
  echo "grant select on tests.fixture_runs to anon, authenticated, service_role;"
  echo "\\set rows \`cat '$fixtures/rows.json'\`"
  echo "insert into tests.fixture_runs (player, file, run_row) select e->>'player', e->>'file', e->'row' from jsonb_array_elements(:'rows'::jsonb) e;"
  for f in "$fixtures"/*/*.run; do
    rel=${f#"$fixtures"/}
    echo "\\set raw \`cat '$f'\`"
    echo "update tests.fixture_runs set raw = :'raw'::jsonb where file = '$rel';"
  done
  # The native engine's statistics over the solo runs of the player who stays in the community
  # figures, through the application's own command dispatcher.
  echo "create table tests.native_summary (summary jsonb);"
  echo "grant select on tests.native_summary to anon, authenticated, service_role;"
  if [ -f "$work/native.json" ]; then
    echo "\\set native \`cat '$work/native.json'\`"
    echo "insert into tests.native_summary values (:'native'::jsonb);"
  fi
} >"$work/fixtures.sql"

psql_q <"$work/fixtures.sql" >/dev/null || { echo "cloud tests: fixtures failed to load" >&2; echo "0 passed, 1 failed"; exit 1; }

# CLOUD_SQL=file: run that SQL on the prepared database instead of the tests (for looking around).
if [ -n "${CLOUD_SQL:-}" ]; then psql_q <"$CLOUD_SQL"; exit; fi
log="$work/prove.log"
cp -r "$here/pgtap" "$work/pgtap"
[ -f "$work/native.json" ] || rm -f "$work/pgtap/40_native.sql"
"${as_db[@]}" env PGHOST="$PGHOST" pg_prove -U postgres -d postgres --verbose "$work"/pgtap/*.sql 2>&1 | tee "$log"
passed=$(grep -cE '^ok [0-9]+' "$log")
failed=$(grep -cE '^not ok [0-9]+' "$log")
# A file that dies before its plan is done counts as one failure.
if grep -qE 'Parse errors|Dubious|Bad plan|Wstat' "$log" && [ "$failed" -eq 0 ]; then failed=1; fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Private PostgreSQL 15 for the stand-in: own data folder, Unix socket only, run as the
# postgres user through runuser when started as root.
#   pgserver.sh start DIR   creates the cluster on first use, starts it, applies the platform
#                           shim once and every migration not applied yet, then the stand-in's schema
#   pgserver.sh stop DIR
# The socket folder is DIR/sock; the server listens on no TCP address.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cloud=$(dirname "$here")
pgbin=${PGBIN:-/usr/lib/postgresql/15/bin}
cmd=${1:?start or stop}
dir=${2:?data folder}

as_db=()
if [ "$(id -u)" -eq 0 ]; then as_db=(runuser -u postgres --); fi

case "$cmd" in
  stop)
    if [ -f "$dir/pg/postmaster.pid" ]; then
      "${as_db[@]}" "$pgbin/pg_ctl" -D "$dir/pg" -m fast -w stop >/dev/null
    fi
    exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac

if [ ! -x "$pgbin/initdb" ]; then
  echo "pgserver: PostgreSQL 15 is missing (tools/setup.sh installs it)" >&2; exit 1
fi
mkdir -p "$dir"
chmod 755 "$dir"
if [ ! -f "$dir/pg/PG_VERSION" ]; then
  mkdir -p "$dir/pg"
  [ "$(id -u)" -ne 0 ] || chown postgres: "$dir/pg"
  "${as_db[@]}" "$pgbin/initdb" -D "$dir/pg" -U postgres -A trust --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
fi
mkdir -p "$dir/sock"
if [ "$(id -u)" -eq 0 ]; then touch "$dir/server.log"; chown postgres: "$dir/server.log" "$dir/sock"; fi
if ! "${as_db[@]}" "$pgbin/pg_ctl" -D "$dir/pg" status >/dev/null 2>&1; then
  "${as_db[@]}" "$pgbin/pg_ctl" -D "$dir/pg" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -k $dir/sock -c timezone=UTC -c fsync=off" start >/dev/null ||
    { tail -n 20 "$dir/server.log" >&2; exit 1; }
fi

psql_q() { "${as_db[@]}" env PGOPTIONS="-c client_min_messages=warning" "$pgbin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/sock" -U postgres -d postgres "$@"; }

# Applied files are remembered, so a later start only adds new migrations.
psql_q -c 'create schema if not exists standin; revoke all on schema standin from public;
           create table if not exists standin.applied (name text primary key, at timestamptz default now())' >/dev/null
apply() {  # file, name
  local done
  done=$(psql_q -tA -v name="$2" <<<"select 1 from standin.applied where name = :'name'")
  [ -z "$done" ] || return 0
  psql_q <"$1" >/dev/null || { echo "pgserver: $1 failed to apply" >&2; return 1; }
  psql_q -v name="$2" <<<"insert into standin.applied (name) values (:'name')" >/dev/null
}
apply "$cloud/test/shim.sql" shim
for f in "$cloud"/migrations/*.sql; do
  [ -f "$f" ] || continue
  apply "$f" "migration:$(basename "$f")"
done
psql_q <"$here/sql/standin.sql" >/dev/null

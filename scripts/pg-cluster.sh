#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, listening only on a Unix socket in its own
# folder, with the demo's sample schema loaded into the database "dravel".
#
#   scripts/pg-cluster.sh start DIR   # prints the socket folder and port; exits 0 when it runs
#   scripts/pg-cluster.sh restart DIR # stops and starts it again, as a server restart does
#   scripts/pg-cluster.sh stop DIR    # stops it and removes DIR
#
# The server refuses to run as root, so as root the cluster belongs to the "postgres" user.
# Connections are trusted on the socket only; nothing listens on a network port.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmd="${1:-}"
dir="${2:-}"
port="${DRAVEL_PG_PORT:-54329}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|restart|stop DIR" >&2; exit 2; }

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$bindir/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 2; }

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" = 0 ] && chown postgres "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -A trust -U dravel -E UTF8 --locale=C >"$dir/initdb.log"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off" start >/dev/null
    as_owner "$bindir/createdb" -h "$dir" -p "$port" -U dravel dravel
    as_owner "$bindir/psql" -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U dravel -d dravel \
      -f "$ROOT/demo/sample/sample.sql" >/dev/null
    echo "$dir $port"
    ;;
  restart)
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w restart >/dev/null
    ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|restart|stop DIR" >&2; exit 2 ;;
esac

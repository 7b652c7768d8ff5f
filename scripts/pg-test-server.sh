#!/usr/bin/env bash
# A private, throwaway PostgreSQL cluster for tests and benchmarks.
#
#   pg-test-server.sh start DIR   create the cluster in DIR (when new), start it on 127.0.0.1 on a
#                                 free port, and print its libpq URL on stdout
#   pg-test-server.sh stop DIR    stop it (DIR is left for the caller to remove)
#
# Trust authentication and loopback only: for local test use, never for real data. As root the
# server runs as the postgres user (it refuses to run as root), so DIR is handed to that user and
# every folder above DIR must be one that user can enter.
set -euo pipefail

usage() {
  echo "usage: $0 start DIR | stop DIR" >&2
  exit 2
}

(($# == 2)) || usage
action=$1
dir=$2
database=archery_test

bin=${PG_BIN:-}
if [[ -z $bin ]]; then
  for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [[ -x $candidate/initdb ]]; then bin=$candidate; break; fi
  done
fi
[[ -n $bin && -x $bin/pg_ctl ]] || { echo "pg-test-server: no PostgreSQL server binaries found (set PG_BIN)" >&2; exit 1; }

as_owner=()
if [[ $(id -u) -eq 0 ]]; then as_owner=(runuser -u postgres --); fi
run() { "${as_owner[@]}" "$@" </dev/null; }

# A port nobody on 127.0.0.1 answers on; the start below still retries if another process takes
# it in the meantime.
pick_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

start() {
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if ((${#as_owner[@]})); then
    chown postgres: "$dir"
    run test -w "$dir" || { echo "pg-test-server: the postgres user cannot reach $dir; pick a folder under /tmp" >&2; exit 1; }
  fi
  if [[ ! -f $dir/data/PG_VERSION ]]; then
    run "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
  fi
  local port
  for _ in 1 2 3 4 5; do
    port=$(pick_port) || break
    # No TCP outside loopback, and the socket file in DIR rather than a system folder.
    if run "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='$dir'" start >/dev/null 2>&1; then
      echo "$port" >"$dir/port"
      run "$bin/psql" -h 127.0.0.1 -p "$port" -U postgres -d postgres -Atqc \
        "SELECT 1 FROM pg_database WHERE datname = '$database'" | grep -q 1 ||
        run "$bin/createdb" -h 127.0.0.1 -p "$port" -U postgres "$database"
      echo "postgresql://postgres@127.0.0.1:$port/$database"
      return 0
    fi
  done
  echo "pg-test-server: the server did not start; its log:" >&2
  tail -n 20 "$dir/server.log" >&2 || true
  exit 1
}

stop() {
  [[ -f $dir/data/PG_VERSION ]] || { echo "pg-test-server: no cluster in $dir" >&2; exit 1; }
  # One that is not running is already where stop would leave it.
  if run "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    run "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null
  fi
}

case $action in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac

#!/usr/bin/env bash
# Load driver for the record server: starts it on loopback on a temporary SQLite database, and on
# PostgreSQL (ARCHERY_TEST_POSTGRES, or a throwaway cluster from scripts/pg-test-server.sh), then
# drives RecordUpdate, UpdateScore and GET /health with wrk, then the web site's board page and
# JSON, and prints requests per second and the 99th percentile latency of each.
#
#   bench/record/run.sh            both storages, 10 s per endpoint
#   DURATION=5 CONNECTIONS=32 bench/record/run.sh
#   BACKENDS=sqlite bench/record/run.sh
#   bench/record/run.sh slow       on SQLite: RecordUpdate and /health alone, then again while
#                                  record_slow_clients holds 10,000 idle and 1,000
#                                  one-byte-a-second connections open (IDLE, TRICKLING)
#
# ARCHERY_RECORD_SERVER picks the binary; by default the release build, built when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

duration=${DURATION:-10}
connections=${CONNECTIONS:-64}
wrk_threads=${WRK_THREADS:-4}
backends=${BACKENDS:-"sqlite postgres"}
server=${ARCHERY_RECORD_SERVER:-$root/build/release/apps/record_server/archery-record-server}
slow_clients=$root/build/release/bench/record/record_slow_clients
mode=${1:-endpoints}
if [[ $mode == --help || $mode == -h ]]; then sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0; fi
[[ $mode == endpoints || $mode == slow ]] || { echo "run.sh: unknown mode $mode (endpoints or slow)" >&2; exit 2; }

command -v wrk >/dev/null || { echo "run.sh: wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }
if [[ ! -x $server || ($mode == slow && ! -x $slow_clients) ]]; then
  echo "run.sh: building the release server" >&2
  cmake --preset release >/dev/null
  cmake --build --preset release -j 4 --target archery-record-server record_slow_clients >/dev/null
fi

work=$(mktemp -d /tmp/archery-record-bench.XXXXXX)
pg_dir=""
server_pid=""
slow_pid=""
pg_schema=""
pg_base=""
cleanup() {
  if [[ -n $slow_pid ]]; then kill "$slow_pid" 2>/dev/null || true; wait "$slow_pid" 2>/dev/null || true; fi
  if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [[ -n $pg_schema ]]; then psql -q "$pg_base" -c "DROP SCHEMA IF EXISTS $pg_schema CASCADE" >/dev/null 2>&1 || true; fi
  if [[ -n $pg_dir ]]; then bash scripts/pg-test-server.sh stop "$pg_dir" >/dev/null 2>&1 || true; rm -rf "$pg_dir"; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  local db=$1
  "$server" --listen 127.0.0.1:0 --db "$db" >"$work/server.out" 2>"$work/server.log" </dev/null &
  server_pid=$!
  for _ in $(seq 1 100); do
    if grep -q '^listening on ' "$work/server.out"; then
      port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/server.out")
      return 0
    fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "run.sh: the server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
}

stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=""
}

# wrk's own summary holds both figures; the rest of its output stays in the work folder. The last
# figures are also left in $rps and $p99.
drive() {
  local label=$1 path=$2 mode=$3
  local out="$work/wrk-$label-$mode.txt"
  # "record" and "score" post the game's forms; any other mode is a plain GET of the path.
  local request=(-s bench/record/form_post.lua "http://127.0.0.1:$port" -- "$path" "$mode")
  if [[ $mode != record && $mode != score ]]; then request=("http://127.0.0.1:$port$path"); fi
  timeout $((duration + 30)) wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --timeout 5s --latency \
    "${request[@]}" >"$out"
  local errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$out")
  p99=$(awk '$1 == "99%" {print $2}' "$out")
  errors=$(awk '/Non-2xx or 3xx responses:/ {print $NF} /Socket errors:/ {print "socket errors:", $0}' "$out")
  printf '%-11s %-13s %10s req/s   p99 %8s   %s\n' "$label" "$mode" "$rps" "$p99" "${errors:+non-2xx/errors: $errors}"
}

bench_backend() {
  local label=$1 db=$2
  start_server "$db"
  drive "$label" /LeaderBoard/RecordUpdate.php record
  drive "$label" /LeaderBoard/UpdateScore.php score
  drive "$label" /health health
  # The web site's board page and its JSON, on the board the score run has just filled.
  drive "$label" / web-page
  drive "$label" '/api/board?limit=100' web-api
  stop_server
}

# What the measured clients keep of their throughput alone once the slow ones are held open.
compare() {
  local what=$1 alone=$2 loaded=$3 p99=$4
  awk -v w="$what" -v a="$alone" -v l="$loaded" -v p="$p99" \
    'BEGIN { printf "%-18s keeps %5.1f%% of its throughput alone (%s of %s req/s), p99 %s\n", w, 100 * l / a, l, a, p }'
}

bench_slow() {
  local idle=${IDLE:-10000} trickling=${TRICKLING:-1000}
  start_server "sqlite:$work/bench.db"
  drive alone /LeaderBoard/RecordUpdate.php record
  local record_alone=$rps
  drive alone /health health
  local health_alone=$rps
  "$slow_clients" --port "$port" --idle "$idle" --trickling "$trickling" --seconds $((2 * duration + 20)) \
    >"$work/slow.out" 2>&1 &
  slow_pid=$!
  sleep 5  # the connections open
  drive slowed /LeaderBoard/RecordUpdate.php record
  compare RecordUpdate "$record_alone" "$rps" "$p99"
  drive slowed /health health
  compare "GET /health" "$health_alone" "$rps" "$p99"
  kill "$slow_pid" 2>/dev/null || true
  wait "$slow_pid" 2>/dev/null || true
  slow_pid=""
  sed 's/^/slow clients: /' "$work/slow.out"
  stop_server
}

echo "wrk: $wrk_threads threads, $connections connections, ${duration}s per endpoint; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ $mode == slow ]]; then
  bench_slow
  exit 0
fi
for backend in $backends; do
  case $backend in
    sqlite)
      bench_backend SQLite "sqlite:$work/bench.db"
      ;;
    postgres)
      pg_base=${ARCHERY_TEST_POSTGRES:-}
      if [[ -z $pg_base ]]; then
        # A folder of its own right under /tmp: the cluster's owner must be able to reach it.
        pg_dir=$(mktemp -d /tmp/archery-record-bench-pg.XXXXXX)
        pg_base=$(bash scripts/pg-test-server.sh start "$pg_dir")
      fi
      pg_schema="bench_$$"
      psql -q "$pg_base" -c "CREATE SCHEMA $pg_schema" >/dev/null
      sep='?'; [[ $pg_base == *\?* ]] && sep='&'
      bench_backend PostgreSQL "${pg_base}${sep}options=-csearch_path%3D$pg_schema"
      ;;
    *) echo "run.sh: unknown backend $backend" >&2; exit 2 ;;
  esac
done

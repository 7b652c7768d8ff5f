#!/usr/bin/env bash
# Load driver for the room server: starts archery-room-server (release build) on loopback, runs
# ROOMS simulated two-player rooms against it for SECONDS_ seconds (each player streaming 20 times a second
# and sending one reliable remote call a second), and prints the rooms held, the relay latency
# percentiles, lost reliable calls and the server's CPU share of one core.
#
#   bench/room/run.sh                  1000 rooms, 10 s
#   ROOMS=2000 SECONDS_=20 THREADS=12 bench/room/run.sh
#   ROOMS=5000 PROCESSES=3 THREADS=10 bench/room/run.sh
#
# One process holds at most 4,095 connections (ENet's ceiling), so ROOMS above 2,000 needs
# PROCESSES=n: that many servers, the rooms spread over them. The driver needs threads too: with
# too few of them its own delays show up as relay latency (a 1,000-room run: p99 1.8 ms with 2
# threads, 0.6 ms with 8).
set -euo pipefail
cd "$(dirname "$0")/../.."

rooms=${ROOMS:-1000}
seconds=${SECONDS_:-10}
threads=${THREADS:-8}
processes=${PROCESSES:-1}
bin=build/release

cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target archery-room-server room_load >/dev/null

work=$(mktemp -d /tmp/archery-room-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

servers=()
for ((i = 0; i < processes; i++)); do
  "$bin/apps/room_server/archery-room-server" --listen 127.0.0.1:0 --max-rooms $((rooms + 10)) \
    >"$work/out$i" 2>"$work/log$i" &
  pids+=($!)
  for _ in $(seq 100); do grep -q listening "$work/out$i" && break; sleep 0.1; done
  servers+=(--server "$(sed -n 's/^listening on //p' "$work/out$i")")
done

pid_args=()
if ((processes == 1)); then pid_args=(--server-pid "${pids[0]}"); fi
"$bin/bench/room/room_load" "${servers[@]}" --rooms "$rooms" --seconds "$seconds" --threads "$threads" "${pid_args[@]}"
if ((processes > 1)); then
  for pid in "${pids[@]}"; do
    ps -o pid=,time=,args= -p "$pid" | sed 's/^/server /'
  done
fi

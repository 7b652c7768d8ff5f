#!/usr/bin/env bash
# Runs one libFuzzer target for a while, starting from its seed corpus in this folder.
#
#   bench/fuzz/run.sh TARGET SECONDS    request, settings, save or room; builds the fuzz preset first
#   bench/fuzz/run.sh --build           only builds (ctest does this once before the short runs)
#
# What the fuzzer finds on the way is kept in build/fuzz/corpus/TARGET, a fault's input in
# build/fuzz/faults/, its output in build/fuzz/TARGET.log; nothing is written into the source
# tree. Exits non-zero on a fault.
set -euo pipefail
cd "$(dirname "$0")/../.."

usage() { echo "usage: bench/fuzz/run.sh TARGET SECONDS | --build   (targets: request settings save room)" >&2; exit 2; }
[[ $# -ge 1 ]] || usage
[[ $1 == --help || $1 == -h ]] && { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0; }

command -v clang++ >/dev/null || { echo "run.sh: clang++ is missing (scripts/setup.sh installs it)" >&2; exit 1; }

build() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j 4 >/dev/null
}

if [[ $1 == --build ]]; then
  build
  exit 0
fi
[[ $# -eq 2 && $2 =~ ^[0-9]+$ ]] || usage
target=$1 seconds=$2
[[ -d bench/fuzz/corpus/$target ]] || { echo "run.sh: no target $target" >&2; usage; }

binary=build/fuzz/bench/fuzz/fuzz_$target
# ctest builds once before the runs, which may then go side by side.
[[ -x $binary && -n ${ARCHERY_FUZZ_NO_BUILD:-} ]] || build
work=build/fuzz/corpus/$target
mkdir -p "$work" build/fuzz/faults
log=build/fuzz/$target.log
# Bounded in time and in each input's length and run time, so a run always ends.
set +e
"$binary" "$work" "bench/fuzz/corpus/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/faults/$target-" >"$log" 2>&1
status=$?
set -e
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY|==[0-9]+==ERROR|.*Test unit written)' "$log" || true
((status == 0)) || echo "run.sh: $target found a fault (exit $status); the whole output is in $log" >&2
exit "$status"

#!/usr/bin/env bash
# The frame of every stage and the rotated list, side by side: a baseline build's quorvane_bench
# against this one's, on one pinned core, in alternating rounds (baseline first in odd rounds,
# this build first in even ones), each round the median of its repetitions. Prints, per
# benchmark, the median over the rounds and the lowest and highest round of each side, and this
# build's time over the baseline's; for the rotated list, each side's time over SDL's.
#
#   bench/compare.sh BASELINE_BENCH [THIS_BENCH] [-r ROUNDS] [-c CORE] [-n REPETITIONS]
#
# Two tables: the time on the clock, then the processor time the benchmark's thread used, which
# says more on a machine that others share (the core is not ours alone, and the clock counts
# their turns too).
# e.g. bench/compare.sh /work/q-base/build/quorvane_bench build/quorvane_bench -r 6 -c 3
# Timings want a quiet machine; the defaults are 6 rounds of 5 repetitions on core 2.
set -euo pipefail
usage() {
  echo "usage: bench/compare.sh BASELINE_BENCH [THIS_BENCH] [-r ROUNDS] [-c CORE] [-n REPETITIONS]" >&2
  exit 2
}
# The programs as named from where the script was started; this build's by default.
bench() {
  local path
  if path=$(realpath -e -- "$1" 2>/dev/null) && [ -f "$path" ] && [ -x "$path" ]; then
    echo "$path"
  else
    echo "bench/compare.sh: no benchmark program $1" >&2
    exit 2
  fi
}
{ [ $# -gt 0 ] && [ "${1:0:1}" != "-" ]; } || usage
base=$(bench "$1")
shift
ours=$(dirname "$0")/../build/quorvane_bench
if [ $# -gt 0 ] && [ "${1:0:1}" != "-" ]; then ours=$1; shift; fi
ours=$(bench "$ours")
rounds=6 core=2 reps=5
while getopts ":r:c:n:" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    c) core=$OPTARG ;;
    n) reps=$OPTARG ;;
    *) usage ;;
  esac
done
[ $OPTIND -gt $# ] || usage
filter=${QUORVANE_COMPARE_FILTER:-'^BM_PlayFrame/[0-3]/[01]$|^BM_ListOurs/3$|^BM_ListSdl/3$'}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # side round
  local bin=$base
  [ "$1" = ours ] && bin=$ours
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy taskset -c "$core" "$bin" --benchmark_filter="$filter" \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$1.$2.json" --benchmark_out_format=json >/dev/null 2>&1
}
for ((k = 1; k <= rounds; ++k)); do
  if ((k % 2)); then run base "$k"; run ours "$k"; else run ours "$k"; run base "$k"; fi
  echo "round $k of $rounds done" >&2
done
for clock in real_time cpu_time; do
python3 - "$out" "$rounds" "$clock" <<'EOF'
import json, statistics, sys
folder, rounds, clock = sys.argv[1], int(sys.argv[2]), sys.argv[3]
times = {}  # (side, name) -> per-round medians in us
for side in ("base", "ours"):
    for k in range(1, rounds + 1):
        for b in json.load(open(f"{folder}/{side}.{k}.json"))["benchmarks"]:
            # One repetition reports no aggregates: its one run is its median.
            if b.get("aggregate_name", "median") != "median":
                continue
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            times.setdefault((side, b["run_name"]), []).append(b[clock] * scale)
names = sorted({n for _, n in times}, key=lambda n: (not n.startswith("BM_PlayFrame"), n))
med = lambda side, n: statistics.median(times[(side, n)])
span = lambda side, n: f"{min(times[(side, n)]):.0f}-{max(times[(side, n)]):.0f}"
print(f"{clock.replace('_', ' ')}, medians of {rounds} rounds")
print(f"{'benchmark':<22}{'baseline us':>12}{'(rounds)':>12}{'this us':>10}{'(rounds)':>12}{'this/base':>11}")
for n in names:
    if (("base", n) not in times) or (("ours", n) not in times):
        continue
    print(f"{n:<22}{med('base', n):>12.1f}{span('base', n):>12}{med('ours', n):>10.1f}{span('ours', n):>12}"
          f"{med('ours', n) / med('base', n):>11.2f}")
for side, label in (("base", "baseline"), ("ours", "this")):
    ratios = [o / s for o, s in zip(times[(side, "BM_ListOurs/3")], times[(side, "BM_ListSdl/3")])]
    print(f"rotated list over SDL's, {label}: median {statistics.median(ratios):.3f}, rounds "
          f"{min(ratios):.3f}-{max(ratios):.3f}")
EOF
done

#!/usr/bin/env bash
# bench/compare.sh as a developer meets it: its usage in one line of its own when the arguments are
# wrong, a line naming a benchmark program that is not there, and, when python3 is at hand, the
# table from two fake benchmark programs named from another folder, one twice as fast.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/bench/compare.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/cases.sh"
usage="usage: bench/compare.sh BASELINE_BENCH [THIS_BENCH] [-r ROUNDS] [-c CORE] [-n REPETITIONS]"

# A benchmark program that reports, for each benchmark the script asks for, the median of its
# repetitions as $1 microseconds on the clock and half of that in processor time.
mkdir "$work/bin"
for side in base ours; do
  us=100
  [ "$side" = base ] || us=50
  cat >"$work/bin/$side" <<FAKE
#!/bin/bash
for arg; do case \$arg in --benchmark_out=*) out=\${arg#*=} ;; esac; done
entries=
for name in BM_PlayFrame/0/0 BM_PlayFrame/3/1 BM_ListOurs/3 BM_ListSdl/3; do
  t=$us
  [ "\$name" != BM_ListSdl/3 ] || t=200
  entries+="\${entries:+,}{\"name\": \"\${name}_median\", \"run_name\": \"\$name\", \"aggregate_name\": \"median\",
    \"real_time\": \$t, \"cpu_time\": \$((t / 2)), \"time_unit\": \"us\"}"
done
echo "{\"benchmarks\": [\$entries]}" >"\$out"
FAKE
  chmod +x "$work/bin/$side"
done
touch "$work/bin/not-a-program"

# run <arguments...>: from the fakes' folder; output (both streams) in $work/out, exit code in $rc.
run() {
  rc=0
  (cd "$work/bin" && bash "$script" "$@") >"$work/out" 2>&1 || rc=$?
}

for args in "" "-r 3" "base ours -x" "base ours -r" "base ours -r 2 extra"; do
  current="arguments '$args'"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run $args
  [ "$rc" -eq 2 ] || fail "exit code $rc, expected 2"
  [ "$(cat "$work/out")" = "$usage" ] || fail "not the usage line alone"
done

for args in "nowhere ours" "base nowhere" "not-a-program ours"; do
  current="arguments '$args'"
  # shellcheck disable=SC2086
  run $args -r 1
  missing=${args%% ours}
  missing=${missing##base }
  [ "$rc" -eq 2 ] || fail "exit code $rc, expected 2"
  [ "$(cat "$work/out")" = "bench/compare.sh: no benchmark program $missing" ] || fail "not one line naming $missing"
done

if command -v python3 >/dev/null; then
  current="two fake builds"
  run base ours -r 2 -n 1 -c 0
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  grep -Eq '^BM_PlayFrame/0/0 +100\.0 +100-100 +50\.0 +50-50 +0\.50$' "$work/out" || fail "no row of this build at half the time"
  [ "$(grep -c '^rotated list over SDL.s, baseline: median 0.500' "$work/out")" -eq 2 ] ||
    fail "not the rotated list over SDL's in both tables"
  grep -q '^cpu time, medians of 2 rounds$' "$work/out" || fail "no table of processor time"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok"

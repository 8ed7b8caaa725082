#!/usr/bin/env bash
# The processor share and frame pacing of this tree side by side with an earlier commit, in one
# run: alternating rounds (the order swapped every round), each measured program pinned to one
# core, medians over the rounds.
#   bench/sdl/cpu_table.sh [rounds, 5] [core, 2] [earlier commit, 0bcd9a7]
# The earlier commit's source is built once in build-baseline/ with this tree's bench/sdl/
# programs, this tree in build/. The share is taken over 30 s (QUORVANE_CPU_SECONDS to change it);
# a round takes about three minutes. Pacing runs under xvfb-run (Debian package xvfb): the
# program is pinned, the virtual X server is not. Run it when the machine is otherwise quiet.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-5} core=${2:-2} base=${3:-0bcd9a7}
root=$PWD
base_build=$root/build-baseline
base_src=$base_build/src
base_commit=$(git rev-parse "$base^{commit}")

if [ "$(cat "$base_src/.commit" 2>/dev/null)" != "$base_commit" ]; then
  rm -rf "$base_src"
  mkdir -p "$base_src"
  git archive "$base_commit" | tar -x -C "$base_src"
  echo "$base_commit" >"$base_src/.commit"
fi
# The earlier tree names its pacing benchmark in its own CMakeLists; ours come in its place.
rm -rf "$base_src/bench/sdl"
cp -r bench/sdl "$base_src/bench/sdl"
sed -i -e 's|^\( *\)add_executable(quorvane_pacing_bench .*|\1include(${CMAKE_SOURCE_DIR}/bench/sdl/benchmarks.cmake)|' \
  -e '/target_link_libraries(quorvane_pacing_bench /d' "$base_src/CMakeLists.txt"

for side in "$base_src:$base_build" "$root:$root/build"; do
  cmake -S "${side%%:*}" -B "${side##*:}" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BENCH=ON >/dev/null
  cmake --build "${side##*:}" -j4 --target quorvane_cpu_bench quorvane_pacing_bench >/dev/null
done

out=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-cpu-table-XXXXXX")
measure() {  # measure <label> <build dir> <round>
  local tag="$out/$1-$3"
  taskset -c "$core" "$2/quorvane_cpu_bench" --benchmark_format=json >"$tag-cpu.json" 2>"$tag-cpu.err"
  # In the results' folder, which takes the kit's lock file and log.
  (cd "$out" && xvfb-run -a taskset -c "$core" "$2/quorvane_pacing_bench" --benchmark_format=json \
    >"$tag-pacing.json" 2>"$tag-pacing.err")
}
for r in $(seq "$rounds"); do
  if [ $((r % 2)) -eq 1 ]; then order="base new"; else order="new base"; fi
  for label in $order; do
    if [ "$label" = base ]; then measure base "$base_build" "$r"; else measure new "$root/build" "$r"; fi
    echo "round $r: $label measured" >&2
  done
done

python3 - "$out" "$rounds" "$base" <<'EOF'
import json, statistics, sys
out, rounds, base = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def counter(label, r, kind, bench, name):
    with open(f"{out}/{label}-{r}-{kind}.json") as f:
        runs = json.load(f)["benchmarks"]
    run = next(b for b in runs if b["name"].startswith(bench))
    return run.get(name, float("nan"))
rows = [("title, whole process (% of a core)", "cpu", "BM_TitleCpuShare", "cpu_pct"),
        ("title, main thread (%)", "cpu", "BM_TitleCpuShare", "main_thread_pct"),
        ("stage 1 standing, whole process (%)", "cpu", "BM_Stage1StandingCpuShare", "cpu_pct"),
        ("stage 1 standing, main thread (%)", "cpu", "BM_Stage1StandingCpuShare", "main_thread_pct"),
        ("pacing under Xvfb: mean interval (ms)", "pacing", "BM_PresentPacing", "mean_ms"),
        ("pacing under Xvfb: p99 deviation (ms)", "pacing", "BM_PresentPacing", "p99_deviation_ms"),
        ("pacing under Xvfb: whole process (%)", "pacing", "BM_PresentPacing", "cpu_pct")]
print(f"| measure | {base} median | this tree median | {base} rounds | this tree rounds |")
print("|---|---|---|---|---|")
for title, kind, bench, name in rows:
    values = {label: [counter(label, r, kind, bench, name) for r in range(1, rounds + 1)] for label in ("base", "new")}
    fmt = lambda v: f"{v:.3f}"
    print(f"| {title} | {fmt(statistics.median(values['base']))} | {fmt(statistics.median(values['new']))} | "
          f"{' '.join(map(fmt, values['base']))} | {' '.join(map(fmt, values['new']))} |")
EOF
echo "raw results: $out" >&2

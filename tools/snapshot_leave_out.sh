#!/usr/bin/env bash
# Leaves each value of the snapshot's list (the Of(...) lines of Parts() in
# shell/game_snapshot.cpp) out in turn, rebuilds the tests, runs the snapshot tests, and prints a
# line per value: caught, with the first frame that told, or not caught. A value no test catches
# either cannot change a later frame or wants a scene where it does. A rebuild per value: minutes.
# The file is put back as it was however the script ends.
#   tools/snapshot_leave_out.sh [build folder]   (default: build, as ./test leaves it)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
file=shell/game_snapshot.cpp
kept=$(mktemp)
cp "$file" "$kept"
trap 'cp "$kept" "$file"; rm -f "$kept"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for line in $(grep -n '^ *Of("' "$file" | cut -d: -f1); do
  cp "$kept" "$file"
  value=$(sed -n "${line}s/^ *Of(\(.*\)),$/\1/p" "$file")
  sed -i "${line}s|^|//|" "$file"
  if ! cmake --build "$build" -j"${JOBS:-$(nproc)}" --target quorvane_tests >/dev/null 2>&1; then
    echo "does not build  $value"
  elif out=$("$build/quorvane_tests" --gtest_filter='GameSnapshotTest.*' 2>&1); then
    echo "not caught      $value"
  else
    echo "caught          $value: $(grep -m1 -E 'after the restore|at another frame|no longer' <<<"$out")"
  fi
done
cp "$kept" "$file"
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target quorvane_tests >/dev/null

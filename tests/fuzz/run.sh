#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build on its seeds for a few seconds each: one line per
# target, and the end of the fuzzer's own output when it finds a fault.
#   tests/fuzz/run.sh [fuzz build folder, default build-fuzz] [seconds per target, default 5]
# New inputs and any failing input go to <fuzz build folder>/fuzz-run/<target>/, never into the
# committed seeds.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-fuzz}
seconds=${2:-5}
fixtures=tests/fixtures
# Each target's seed folders: small valid files of its kind.
declare -A seeds=(
  [csv_fuzz]="tests/fuzz/corpus/csv"
  [save_fuzz]="tests/fuzz/corpus/save"
  [png_fuzz]="$fixtures/images"
  [jpeg_fuzz]="$fixtures/images"
  [mp3_fuzz]="$fixtures/sound/mp3_seeds"
  [wav_fuzz]="$fixtures/sound/wav_seeds"
)
status=0
for src in tests/fuzz/*.cpp; do
  target=$(basename "$src" .cpp)
  if [ -z "${seeds[$target]:-}" ]; then
    echo "$target: no seed folder named in $0" >&2
    status=1
    continue
  fi
  work=$build/fuzz-run/$target
  rm -rf "$work"
  mkdir -p "$work/corpus"
  # The first folder is the one libFuzzer adds to; the seed folders are only read.
  # shellcheck disable=SC2086  # the seed list is split into folders on purpose
  if "$build/$target" "$work/corpus" ${seeds[$target]} -max_total_time="$seconds" \
      -artifact_prefix="$work/" >"$work/log.txt" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs' "$work/log.txt" | tail -1) in ${seconds} s, no fault"
  else
    echo "$target: FAILED; the input is in $work/, the fuzzer's output in $work/log.txt:"
    tail -n 40 "$work/log.txt"
    status=1
  fi
done
exit "$status"

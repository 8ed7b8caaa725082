#!/usr/bin/env bash
# map_check as a developer runs it: given the game's folder or the data folder itself (under any
# name), what it prints and its exit code; with no folder, a usage line. Works on copies of the
# bundled maps in a temporary folder, which is also map_check's TMPDIR, so that nothing it makes
# there may stay behind.
#   map_check_test.sh <map_check> <game folder holding dat/>
set -euo pipefail
map_check=$(realpath "$1")
game=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-map-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
cd "$work"
failed=0

# check <name> <expected exit code> <expected stdout> <expected stderr> -- <arguments...>
check() {
  local name=$1 code=$2 out=$3 err=$4
  shift 5
  local got_code=0
  TMPDIR=$work/tmp "$map_check" "$@" >"$work/out" 2>"$work/err" || got_code=$?
  local got_out got_err
  got_out=$(cat "$work/out")
  got_err=$(cat "$work/err")
  if [ "$got_code" != "$code" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAIL ($name): exit code $got_code, expected $code"
    printf -- '--- stdout:\n%s\n--- expected:\n%s\n' "$got_out" "$out"
    printf -- '--- stderr:\n%s\n--- expected:\n%s\n' "$got_err" "$err"
    failed=1
  fi
  if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "FAIL ($name): left in its temporary folder: $(ls -A "$work/tmp")"
    rm -rf "${work:?}/tmp/"*
    failed=1
  fi
}

usage="usage: map_check <folder>  (the game's folder that holds dat/, or the dat/ folder itself)"
check "no folder" 2 "" "$usage" --
check "two folders" 2 "" "$usage" -- "$game" "$game/dat"
check "a folder that is not there" 2 "" "map_check: $work/none: No such file or directory" -- "$work/none"

check "the game's folder" 0 "maps OK" "" -- "$game"
check "the data folder" 0 "maps OK" "" -- "$game/dat"
check "the data folder, with a slash" 0 "maps OK" "" -- "$game/dat/"

# The maps alone, in a data folder of another name, given by a relative path.
data=$work/"other data"
mkdir "$data"
cp "$game"/dat/*.csv "$data/"
check "a data folder named otherwise" 0 "maps OK" "" -- "other data"

rm "$data/stage3boss.csv"
check "a map missing" 1 "dat/stage3boss.csv: missing
maps FAILED" "" -- "$data"
cp "$game/dat/stage3boss.csv" "$data/"

# A rock hanging in an arena: a tile above its floor, and two tiles of room under it.
awk -F, -v OFS=, 'NR == 10 { $6 = 9 } { print }' "$game/dat/stage1-boss.csv" >"$data/stage1-boss.csv"
check "a rock in an arena" 1 "dat/stage1-boss.csv: arena has a tile above its floor at (col 5, row 9)
dat/stage1-boss.csv: low passage at (col 5, row 10)
maps FAILED" "" -- "$data"

[ "$failed" = 0 ] && echo "map_check: all cases pass"
exit "$failed"

#!/usr/bin/env bash
# map_check as a developer runs it: given the game's folder or the data folder itself (under any
# name), what it prints and its exit code; with no folder, a usage line. Works on copies of the
# bundled maps in a temporary folder, which is also map_check's TMPDIR, so that nothing it makes
# there may stay behind.
#   map_check_test.sh <map_check> <game folder holding dat/> <shim that stops a program on a link>
set -euo pipefail
map_check=$(realpath "$1")
game=$(realpath "$2")
shim=$(realpath "$3")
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
  TMPDIR=$work/tmp timeout -k 5 60 "$map_check" "$@" >"$work/out" 2>"$work/err" || got_code=$?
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

# A map that is not a regular file is refused at once, never waited on, and says why.
rm "$data/stage2.csv"
mkfifo "$data/stage2.csv"
mkdir "$data/stage4-boss.csv.kept"
mv "$data/stage4-boss.csv" "$data/stage4-boss.csv.kept/"
mkdir "$data/stage4-boss.csv"
check "a pipe and a folder for maps" 1 "dat/stage2.csv: cannot be read (not a regular file)
dat/stage4-boss.csv: cannot be read (not a regular file)
maps FAILED" "" -- "$data"
rm "$data/stage2.csv"
rmdir "$data/stage4-boss.csv"
cp "$game/dat/stage2.csv" "$data/"
mv "$data/stage4-boss.csv.kept/stage4-boss.csv" "$data/"
rmdir "$data/stage4-boss.csv.kept"
if [ "$(id -u)" != 0 ]; then  # root reads any file
  chmod 000 "$data/stage1.csv"
  check "a map nobody may read" 1 "dat/stage1.csv: cannot be read (Permission denied)
maps FAILED" "" -- "$data"
  chmod 644 "$data/stage1.csv"
fi

# A folder without any map is the wrong folder, named in one line.
mkdir "$work/empty" "$work/empty dat" "$work/empty dat/dat"
check "a folder without maps" 2 "" "map_check: $work/empty: holds none of the maps, nor a dat/ folder" -- "$work/empty"
check "a folder whose dat/ has no maps" 2 "" "map_check: empty dat: its dat/ folder holds none of the maps" -- "empty dat"

# A relative TMPDIR is taken where map_check starts, not in the data folder it goes to.
for tmpdir in tmp .; do
  before=$(ls -A "$work")
  got=$(TMPDIR=$tmpdir timeout -k 5 60 "$map_check" "other data" 2>&1) || true
  [ "$got" = "maps OK" ] || { echo "FAIL (TMPDIR=$tmpdir): $got"; failed=1; }
  [ -z "$(ls -A "$work/tmp")" ] && [ "$(ls -A "$work")" = "$before" ] && [ -z "$(ls -A "$data" | grep -v '\.csv$')" ] ||
    { echo "FAIL (TMPDIR=$tmpdir): left behind: $(ls -A "$work" "$work/tmp" "$data")"; failed=1; }
done

# A signal while it checks ends it without leaving its temporary folder: the shim stops it once it
# has made its link there; the signal waits for it to go on.
TMPDIR=$work/tmp LD_PRELOAD=$shim QUORVANE_STOP_AFTER_SYMLINK=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$map_check" "$data" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 300); do
  [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != T ] || break
  sleep 0.1
done
if [ -z "$(ls -A "$work/tmp")" ]; then
  echo "FAIL (a signal): map_check did not stop with its temporary folder made"
  failed=1
fi
kill -TERM "$pid"
kill -CONT "$pid"
code=0
wait "$pid" || code=$?
[ "$code" = 143 ] || { echo "FAIL (a signal): exit code $code, expected 143"; failed=1; }
[ -z "$(ls -A "$work/tmp")" ] || { echo "FAIL (a signal): left in its temporary folder: $(ls -A "$work/tmp")"; failed=1; }

# A rock hanging in an arena: a tile above its floor, and two tiles of room under it.
awk -F, -v OFS=, 'NR == 10 { $6 = 9 } { print }' "$game/dat/stage1-boss.csv" >"$data/stage1-boss.csv"
check "a rock in an arena" 1 "dat/stage1-boss.csv: arena has a tile above its floor at (col 5, row 9)
dat/stage1-boss.csv: low passage at (col 5, row 10)
maps FAILED" "" -- "$data"

cp "$game/dat/stage1-boss.csv" "$data/"

# A hole in any of an arena's three floor rows, in every arena, at either edge or inside, is named.
# A hole in the middle row also leaves a passage too low to crawl through.
hole() {
  local map=$1 row=$2 col=$3
  shift 3
  awk -F, -v OFS=, -v row="$row" -v col="$col" 'NR == row + 1 { $(col + 1) = 0 } { print }' \
    "$game/dat/$map.csv" >"$data/$map.csv"
  check "a hole in $map at row $row" 1 "dat/$map.csv: arena floor missing at (col $col, row $row)
$*maps FAILED" "" -- "$data"
  cp "$game/dat/$map.csv" "$data/"
}
hole stage1-boss 12 0
hole stage2-boss 13 9 "dat/stage2-boss.csv: low passage at (col 9, row 13)
"
hole stage3boss 14 19
hole stage4-boss 12 10

[ "$failed" = 0 ] && echo "map_check: all cases pass"
exit "$failed"

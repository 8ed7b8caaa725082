#!/usr/bin/env bash
# tools/check_format.sh on a small checkout of its own, with the tree's two style files: sources
# that follow them pass, each by the style of its folder; a line out of place in either fails,
# naming its file; an untracked file is left alone; a clang-format of another version is refused.
#   tests/scripts/check_format_test.sh <clang-format 14>
set -euo pipefail
clang_format=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-format-XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/cases.sh"

tree=$work/tree
mkdir -p "$tree/tools/datagen" "$tree/shell"
cp "$source_dir/tools/check_format.sh" "$tree/tools/"
cp "$source_dir/.clang-format" "$tree/"
cp "$source_dir/tools/datagen/.clang-format" "$tree/tools/datagen/"
# The same function in each folder's indent: two spaces for the tree, four for the generator.
two=$'int Twice(int x) {\n  if (x > 0) return 2 * x;\n  return 0;\n}\n'
four=$'int Twice(int x) {\n    if (x > 0) return 2 * x;\n    return 0;\n}\n'
printf '%s' "$two" >"$tree/shell/game.cpp"
printf '%s' "$four" >"$tree/tools/datagen/art.h"
git -C "$tree" init -q
git -C "$tree" add -A

# run [clang-format program]: the check in the checkout; output in $work/out, exit code in $rc.
run() {
  rc=0
  bash "$tree/tools/check_format.sh" "$@" >"$work/out" 2>&1 || rc=$?
}

current="both styles followed"
run "$clang_format"
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"

for where in shell/game.cpp tools/datagen/art.h; do
  current="$where in the other folder's indent"
  saved=$(cat "$tree/$where")
  if [ "$where" = shell/game.cpp ]; then printf '%s' "$four" >"$tree/$where"; else printf '%s' "$two" >"$tree/$where"; fi
  run "$clang_format"
  [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
  grep -q "^$where:2:" "$work/out" || fail "no line naming $where:2"
  printf '%s\n' "$saved" >"$tree/$where"
done

current="an untracked file out of place"
printf 'int  Scratch ( ) ;\n' >"$tree/shell/scratch.cpp"
run "$clang_format"
[ "$rc" -eq 0 ] || fail "exit code $rc, expected 0: only tracked files are checked"
rm "$tree/shell/scratch.cpp"

current="another version"
printf '#!/bin/sh\necho "Debian clang-format version 19.1.7 (3)"\n' >"$work/clang-format-19"
chmod +x "$work/clang-format-19"
run "$work/clang-format-19"
[ "$rc" -eq 2 ] || fail "exit code $rc, expected 2"
grep -q "is version 19; the style files are written for clang-format 14" "$work/out" || fail "does not say why"

current="no program"
run "$work/nowhere"
[ "$rc" -eq 2 ] || fail "exit code $rc, expected 2"
grep -q "cannot run $work/nowhere" "$work/out" || fail "does not name the program"

[ "$failures" -eq 0 ] || exit 1

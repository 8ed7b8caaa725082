#!/usr/bin/env bash
# replay_search runs the game in a private folder of its own in the temporary folder: stopped by
# Ctrl+C, SIGTERM or a closed terminal, while it plays its way to the first stage or while its
# workers search it, it leaves neither the folder nor a worker behind and ends as the signal ends a
# program; at its end, it leaves no folder either.
#   replay_search_stop_test.sh <replay_search> <game folder holding dat/>
set -euo pipefail
tool=$1 game=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-replay-stop-XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/cases.sh"

# start <replay_search arguments...>: the tool in the background with a temporary folder of its own,
# in a process group of its own as a shell with job control starts a command, so that Ctrl+C
# reaches the tool and its workers, and without the signals a background job starts ignoring.
start() {
  rm -rf "$work/tmp" "$work/replay.txt"
  mkdir "$work/tmp"
  TMPDIR=$work/tmp setsid env --default-signal=INT,TERM,HUP "$tool" "$game" "$work/replay.txt" --workers 2 "$@" \
    >"$work/out" 2>&1 &
  pid=$!
}
# finish: waits for the tool; its exit code in $rc.
finish() {
  rc=0
  { wait "$pid" || rc=$?; } 2>/dev/null  # not the shell's own line for a signal
}
# Waits up to 60 s for the file or the output line $1 to be there.
await() {
  for _ in $(seq 600); do
    if compgen -G "$work/tmp/replay_search.*" >/dev/null && { [ "$1" = folder ] || grep -q "$1" "$work/out"; }; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Every process of the tool's group has ended, its workers too.
none_left() { [ -z "$(ps -o pid= -g "$pid" 2>/dev/null)" ]; }

for signal in INT TERM HUP; do
  for moment in playing searching; do
    current="SIG$signal while $moment"
    start
    if [ "$moment" = playing ]; then ready=folder; else ready="searching from frame"; fi
    if ! await "$ready"; then
      fail "the tool did not get there"
      finish
      continue
    fi
    [ "$(stat -c %a "$work"/tmp/replay_search.*)" = 700 ] || fail "its folder is not private"
    # Ctrl+C and a closed terminal reach the whole group; SIGTERM the tool alone, as `kill` sends it.
    target=-$pid
    [ "$signal" != TERM ] || target=$pid
    kill -"$signal" -- "$target"
    finish
    [ "$rc" -eq $((128 + $(kill -l "$signal"))) ] || fail "exit code $rc, expected that of SIG$signal"
    [ -z "$(ls -A "$work/tmp")" ] || fail "left $(ls -A "$work/tmp") in the temporary folder"
    none_left || fail "left a worker running"
    pid=
  done
done

current="the end of the search"
# Stops at the first stage it would search, having found the parts asked for: none.
start --parts 0
finish
[ "$rc" -eq 0 ] || fail "exit code $rc"
[ -z "$(ls -A "$work/tmp")" ] || fail "left $(ls -A "$work/tmp") in the temporary folder"
pid=

[ "$failures" -eq 0 ] || exit 1
echo "ok"

# Sourced by the script tests that run every case and fail at the end: `fail` names the case in
# $current, shows what the case's command printed to $work/out, and counts; the test ends with
# `[ "$failures" -eq 0 ] || exit 1`.
failures=0
fail() {
  echo "FAIL ($current): $*" >&2
  [ ! -f "$work/out" ] || { echo "--- output"; cat "$work/out"; } >&2
  failures=$((failures + 1))
}

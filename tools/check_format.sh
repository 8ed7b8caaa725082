#!/usr/bin/env bash
# Keeps the sources laid out as their .clang-format says: every tracked .cpp and .h, each by the
# nearest .clang-format above it (the tree's own, or tools/datagen's for the data generator). Fails
# naming each line that clang-format would change. The style files are written for clang-format 14,
# and other versions lay the same code out otherwise, so another version is refused, not judged by.
#   tools/check_format.sh [clang-format program]   (default: clang-format-14, else clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
me=check_format
program=${1:-}
if [ -z "$program" ]; then
  program=clang-format
  command -v clang-format-14 >/dev/null && program=clang-format-14
fi
if ! version=$("$program" --version 2>/dev/null); then
  echo "$me: cannot run $program (the Debian package clang-format has it)" >&2
  exit 2
fi
major=$(sed -n 's/.*clang-format version \([0-9]*\).*/\1/p' <<<"$version")
if [ "$major" != 14 ]; then
  echo "$me: $program is version ${major:-unknown}; the style files are written for clang-format 14" >&2
  exit 2
fi
# The tracked files in a checkout; outside one (an unpacked archive), those of the source folders.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" -ef . ]; then
  list() { git ls-files -z -- '*.cpp' '*.h'; }
else
  list() { find bench platform rendering shell simulation state tests tools \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
if ! list | xargs -0 -r "$program" --dry-run -Werror; then
  echo "$me: the lines above are not laid out as .clang-format says; format a file with" \
    "\`$program -i <file>\`, or only your own changes with \`git clang-format\`" >&2
  exit 1
fi

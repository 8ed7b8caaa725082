#!/usr/bin/env bash
# What ./play and ./test do first: install what is missing, then configure build/ (Release).
# A build/ made for another place (a moved or copied checkout) cannot be reused, so it is made
# afresh; a save that an older ./play kept in build/game/ stays where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cache=build/CMakeCache.txt
if [ -f "$cache" ]; then
  made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
  if ! [ "$made_in" -ef build ]; then
    echo "build/ was made for $made_in; building afresh"
    find build -mindepth 1 -maxdepth 1 ! -name game -exec rm -rf {} +
    find build/game -mindepth 1 -maxdepth 1 ! -name savedata.dat -exec rm -rf {} + 2>/dev/null || true
  fi
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null

#!/usr/bin/env bash
# What ./play and ./test do first: refuse to run through sudo, install what is missing, then
# configure build/ (Release). A build/ made for another place (a moved or copied checkout) cannot be
# reused, so it is made afresh; a save that an older ./play kept in build/game/ stays where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
# Run through sudo, they would leave a build/ and a save the user can no longer write; they ask
# for sudo themselves, for apt-get alone.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  echo "Run ./play and ./test without sudo, as $SUDO_USER: they ask for sudo themselves when a package must be installed." >&2
  exit 1
fi
# A build/ the user cannot write (made from a root shell): one line naming it and the command that
# gives it back.
if [ -e build ] && [ -n "$(find build ! -writable -print -quit 2>/dev/null)" ]; then
  printf '%s holds files you cannot write; give them back with:  sudo chown -R %q %q\n' \
    "$PWD/build" "$(id -un)" "$PWD/build" >&2
  exit 1
fi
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

#!/usr/bin/env bash
# What ./play and ./test do first: refuse to run as root for a user (through sudo, or from a root
# shell that kept the user's HOME) and on a build/ they cannot write, install what is missing, then
# configure build/ (Release). A build/ made for another place (a moved or copied checkout) cannot be
# reused, so it is made afresh; a save that an older ./play kept in build/game/ stays where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/rights.sh
# Run through sudo, they would leave a build/ and a save the user can no longer write; they ask
# for sudo themselves, for apt-get alone. A root shell that kept a user's HOME (su -m) would do the
# same in that user's game folder.
if [ "$(id -u)" -eq 0 ]; then
  if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    echo "Run ./play and ./test without sudo, as $SUDO_USER: they ask for sudo themselves when a package must be installed." >&2
    exit 1
  fi
  home_owner=$(stat -c %u -- "${HOME:-/}" 2>/dev/null || echo 0)
  if [ "$home_owner" -ne 0 ]; then
    echo "Run ./play and ./test as $(stat -c %U -- "$HOME"), not from a root shell that kept that user's HOME ($HOME): they ask for sudo themselves when a package must be installed." >&2
    exit 1
  fi
fi
# A build/ holding files of another user that the user cannot write (left from a root shell): one
# line naming it and the command that gives it back.
stop_unless_yours "$PWD/build"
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

#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Nothing missing: says nothing and asks for no rights. Otherwise it installs them with apt-get, as
# root or through sudo; a user with neither is shown the one line that has root do it.
#   tools/install-deps.sh [--with-fuzz]
# --with-fuzz adds what CI needs besides: clang for the fuzz targets, clang-format for the format check.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libmpg123-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev fonts-ipafont-gothic libmp3lame-dev libgtest-dev libbenchmark-dev xvfb xauth
  x11-utils x11-apps netpbm)
if [ "${1:-}" = "--with-fuzz" ]; then packages+=(clang libclang-rt-dev clang-format); fi
# One query for all: dpkg-query names what it has and fails for the rest.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ $'\n'$installed$'\n' == *$'\n'"$p install ok installed"$'\n'* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

me=install-deps
source "$(dirname "$0")/rights.sh"
choose_root_way
# apt-get must not stop to ask questions; sudo is told to pass the setting on.
case $root_way in
  root) as_root=(env DEBIAN_FRONTEND=noninteractive) ;;
  sudo) as_root=(sudo DEBIAN_FRONTEND=noninteractive) ;;
  su)
    # One line to paste as it is; the lists are updated first, as on a fresh system they are
    # empty or old.
    echo "$me: these packages are missing and installing them needs root, but $root_why; run this line (it asks for root's password), then run this command again:" >&2
    root_line "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
    ;;
esac

# apt-get's hundreds of lines go to a log; the terminal gets one line per step.
log=$(mktemp "${TMPDIR:-/tmp}/quorvane-install-XXXXXX.log")
step() {
  local what=$1
  shift
  printf '%s: %s ... ' "$me" "$what"
  if "${as_root[@]}" "$@" >>"$log" 2>&1 </dev/null; then
    echo done
  else
    local rc=$?
    echo "failed (exit code $rc); apt-get's output is in $log"
    exit "$rc"
  fi
}
step "updating the package lists" apt-get update
step "installing ${missing[*]}" apt-get install -y --no-install-recommends "${missing[@]}"
rm -f "$log"

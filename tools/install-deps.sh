#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Nothing missing: says nothing and asks for no rights. Otherwise it installs them with apt-get, as
# root or through sudo; a user with neither is shown the one line that has root do it.
#   tools/install-deps.sh [--with-fuzz]
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libmpg123-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev fonts-ipafont-gothic libmp3lame-dev libgtest-dev libbenchmark-dev xvfb xauth
  x11-utils x11-apps netpbm)
if [ "${1:-}" = "--with-fuzz" ]; then packages+=(clang libclang-rt-dev); fi
# One query for all: dpkg-query names what it has and fails for the rest.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ $'\n'$installed$'\n' == *$'\n'"$p install ok installed"$'\n'* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

me=install-deps
# For a user without sudo: one line to paste as it is, asking for root's password. `su -` gives
# root's own PATH, which dpkg needs; the lists are updated first, as on a fresh system they are
# empty or old.
root_line="su - -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}'"
tell_root_line() {
  echo "$me: $1; run this line (it asks for root's password), then run this command again:" >&2
  echo "$root_line" >&2
  exit 1
}
# apt-get must not stop to ask questions; sudo is told to pass the setting on.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    tell_root_line "these packages are missing and installing them needs root, but sudo is not installed"
  fi
  # Asks for the password now, while the terminal is ours, not in the middle of the quiet install.
  sudo -v || tell_root_line "these packages are missing and sudo refused to install them"
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
fi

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

#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Nothing missing: says nothing and asks for no rights. Otherwise it installs them with apt-get, as
# root or through sudo; a user with neither is shown the one command to have run as root.
#   tools/install-deps.sh [--with-fuzz]
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libmpg123-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev fonts-ipafont-gothic libmp3lame-dev libgtest-dev libbenchmark-dev xvfb)
if [ "${1:-}" = "--with-fuzz" ]; then packages+=(clang libclang-rt-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

me=install-deps
install_line="apt-get install -y --no-install-recommends ${missing[*]}"
# apt-get must not stop to ask questions; sudo is told to pass the setting on.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "$me: these packages are missing and installing them needs root, but sudo is not installed." >&2
    echo "$me: as root (su -), run:  $install_line" >&2
    echo "$me: then run this command again." >&2
    exit 1
  fi
  # Asks for the password now, while the terminal is ours, not in the middle of the quiet install.
  if ! sudo -v; then
    echo "$me: sudo refused; as root (su -), run:  $install_line" >&2
    exit 1
  fi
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

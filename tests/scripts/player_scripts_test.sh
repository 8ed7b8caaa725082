#!/usr/bin/env bash
# ./play, ./test and tools/install-deps.sh as a new user meets them, in a temporary home with fake
# sudo, apt-get, dpkg-query, id, cmake and ctest on PATH: nothing is installed or built for real.
# The scripts run from a copy of the checkout, with a PATH that holds only the fakes and the few
# real tools they use, so the machine's own sudo or apt-get can never be reached.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-scripts-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL ($current): $*" >&2
  for f in "$work"/out "$work"/calls; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done >&2
  failures=$((failures + 1))
}

# --- the fakes -----------------------------------------------------------------------------------
fakes=$work/fakes tools=$work/tools
mkdir -p "$fakes" "$tools"
for t in bash sh env grep sed mktemp rm cp mv mkdir find cat nproc dirname seq touch chmod; do
  ln -s "$(command -v "$t")" "$tools/$t"
done
# Every call of a fake is a line in $FAKE_CALLS. A real sudo starts its command with a clean
# environment, so this one keeps only what the fakes need and what is passed as VAR=value.
cat >"$fakes/sudo" <<'EOF'
#!/bin/bash
if [ "$1" = -v ]; then echo "sudo -v" >>"$FAKE_CALLS"; exit "${FAKE_SUDO_REFUSES:-0}"; fi
echo "sudo $*" >>"$FAKE_CALLS"
exec env -i PATH="$PATH" FAKE_CALLS="$FAKE_CALLS" FAKE_APT_FAILS="${FAKE_APT_FAILS:-}" FAKE_UID=0 "$@"
EOF
cat >"$fakes/id" <<'EOF'
#!/bin/bash
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
# Installed: every package, or those listed in $FAKE_INSTALLED.
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/bash
pkg=${!#}
if [ "${FAKE_INSTALLED:-all}" = all ] || [[ " $FAKE_INSTALLED " == *" $pkg "* ]]; then
  echo "install ok installed"
else
  echo "dpkg-query: no packages found matching $pkg" >&2
  exit 1
fi
EOF
# apt-get as chatty as the real one: hundreds of lines per run.
cat >"$fakes/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $* [uid ${FAKE_UID:-?}, DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$FAKE_CALLS"
for i in $(seq 480); do echo "Unpacking package-$i ..."; done
if [ "$1" = install ] && [ -n "${FAKE_APT_FAILS:-}" ]; then echo "E: Unable to locate package" >&2; exit 100; fi
exit 0
EOF
# cmake: configuring writes a cache that records where it was made; building makes a game that
# records where it runs, and a dat/ folder.
cat >"$fakes/cmake" <<'EOF'
#!/bin/bash
echo "cmake $*" >>"$FAKE_CALLS"
if [ "$1" = --build ]; then
  mkdir -p build/game/dat/system
  echo image >build/game/dat/system/load.png
  printf '#!/bin/bash\necho "game ran in $(pwd)" >>"$FAKE_CALLS"\nexit 7\n' >build/game/quorvane
  chmod +x build/game/quorvane
else
  mkdir -p build
  echo "CMAKE_CACHEFILE_DIR:INTERNAL=$(pwd)/build" >build/CMakeCache.txt
fi
EOF
cat >"$fakes/ctest" <<'EOF'
#!/bin/bash
echo "ctest $* [SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-}]" >>"$FAKE_CALLS"
EOF
chmod +x "$fakes"/*

checkout=$work/checkout
mkdir -p "$checkout/tools"
cp "$source_dir/play" "$source_dir/test" "$checkout/"
cp "$source_dir/tools/install-deps.sh" "$source_dir/tools/prepare-build.sh" "$checkout/tools/"

# run <uid> <with sudo: yes|no> <command...>: runs in the checkout as that user, in a fresh home;
# output (both streams) in $work/out, the fakes' calls in $work/calls, the exit code in $rc.
run() {
  local uid=$1 with_sudo=$2
  shift 2
  rm -rf "$work/home" "$work/calls" "$work/bin"
  mkdir -p "$work/home" "$work/bin"
  touch "$work/calls"
  cp "$fakes"/* "$work/bin/"
  [ "$with_sudo" = yes ] || rm "$work/bin/sudo"
  local vars=(PATH="$work/bin:$tools" HOME="$work/home" TMPDIR="$work" FAKE_UID="$uid" FAKE_CALLS="$work/calls"
    FAKE_APT_FAILS="${FAKE_APT_FAILS:-}" FAKE_SUDO_REFUSES="${FAKE_SUDO_REFUSES:-0}")
  [ -z "${FAKE_INSTALLED+set}" ] || vars+=(FAKE_INSTALLED="$FAKE_INSTALLED")
  [ -z "${XDG_DATA_HOME+set}" ] || vars+=(XDG_DATA_HOME="$XDG_DATA_HOME")
  rc=0
  (cd "$checkout" && env -i "${vars[@]}" "$@") >"$work/out" 2>&1 || rc=$?
}
called() { grep -qF -- "$1" "$work/calls"; }
said() { grep -qF -- "$1" "$work/out"; }
out_lines() { grep -c '' "$work/out" || true; }

# --- install-deps ---------------------------------------------------------------------------------
all_but_two="cmake g++ make pkg-config libmpg123-dev libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev"
all_but_two+=" libmp3lame-dev libgtest-dev libbenchmark-dev xvfb"
install_line="apt-get install -y --no-install-recommends libsdl2-dev fonts-ipafont-gothic"

current="nothing missing"
for uid in 0 1000; do
  for with_sudo in yes no; do
    run "$uid" "$with_sudo" bash tools/install-deps.sh
    [ "$rc" -eq 0 ] || fail "uid $uid, sudo $with_sudo: exit code $rc"
    [ "$(out_lines)" -eq 0 ] || fail "uid $uid, sudo $with_sudo: printed something"
    ! called sudo || fail "uid $uid: asked sudo although nothing is missing"
    ! called apt-get || fail "uid $uid: ran apt-get although nothing is missing"
  done
done

export FAKE_INSTALLED=$all_but_two
current="root, packages missing"
run 0 yes bash tools/install-deps.sh
[ "$rc" -eq 0 ] || fail "exit code $rc"
! called sudo || fail "root went through sudo"
called "apt-get update [uid 0, DEBIAN_FRONTEND=noninteractive]" || fail "no quiet update as root"
called "$install_line [uid 0, DEBIAN_FRONTEND=noninteractive]" || fail "not the install of the two missing packages"
[ "$(out_lines)" -eq 2 ] || fail "expected one line per step, got $(out_lines)"
said "installing libsdl2-dev fonts-ipafont-gothic ... done" || fail "does not say what it installed"

current="sudo, packages missing"
run 1000 yes bash tools/install-deps.sh
[ "$rc" -eq 0 ] || fail "exit code $rc"
called "sudo -v" || fail "did not ask for the password before the quiet part"
called "$install_line [uid 0, DEBIAN_FRONTEND=noninteractive]" ||
  fail "the install did not run as root through sudo with the non-interactive setting"
[ "$(out_lines)" -eq 2 ] || fail "expected one line per step, got $(out_lines)"

current="sudo refuses"
FAKE_SUDO_REFUSES=1 run 1000 yes bash tools/install-deps.sh
[ "$rc" -ne 0 ] || fail "exit code 0"
! called apt-get || fail "ran apt-get without rights"
said "$install_line" || fail "does not show the command to run as root"

current="neither root nor sudo, packages missing"
run 1000 no bash tools/install-deps.sh
[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
! called apt-get || fail "ran apt-get without rights"
said "sudo is not installed" || fail "does not say why"
said "$install_line" || fail "does not show the one command to run as root"
! said "command not found" || fail "a shell error instead of a message"

current="the install fails"
FAKE_APT_FAILS=1 run 0 no bash tools/install-deps.sh
[ "$rc" -eq 100 ] || fail "exit code $rc, expected apt-get's 100"
log=$(sed -n "s/.*apt-get's output is in \([^ ]*\)$/\1/p" "$work/out")
[ -n "$log" ] && grep -q "Unable to locate package" "$log" || fail "no log path holding apt-get's error"
[ "$(out_lines)" -eq 2 ] || fail "apt-get's output reached the terminal"

current="fuzz build"
run 0 no bash tools/install-deps.sh --with-fuzz
called "libsdl2-dev fonts-ipafont-gothic clang libclang-rt-dev" || fail "--with-fuzz does not add the clang packages"
unset FAKE_INSTALLED

# --- ./play and ./test ----------------------------------------------------------------------------
game_dir=$work/home/.local/share/quorvane
for shell in direct sh; do
  current="./play ($shell)"
  if [ $shell = direct ]; then run 1000 no ./play; else run 1000 no sh ./play; fi
  [ "$rc" -eq 7 ] || fail "exit code $rc, expected the game's 7"
  called "game ran in $game_dir" || fail "the game did not run in the player's folder"
  [ -f "$game_dir/dat/system/load.png" ] || fail "no bundled dat/ in the player's folder"
done

current="./play keeps the save and refreshes dat/"
run 1000 no bash -c 'mkdir -p "$HOME/.local/share/quorvane/dat" && echo progress >"$HOME/.local/share/quorvane/savedata.dat" &&
  touch "$HOME/.local/share/quorvane/dat/stale.png" && ./play'
[ "$(cat "$game_dir/savedata.dat")" = progress ] || fail "the player's save changed"
[ ! -e "$game_dir/dat/stale.png" ] || fail "a file of an older dat/ lingers"

current="./play with XDG_DATA_HOME"
XDG_DATA_HOME=$work/home/data run 1000 no ./play
called "game ran in $work/home/data/quorvane" || fail "XDG_DATA_HOME not followed"

current="./play in a moved checkout"
rm -rf "$checkout/build"
mkdir -p "$checkout/build/game"
echo "CMAKE_CACHEFILE_DIR:INTERNAL=/somewhere/else/build" >"$checkout/build/CMakeCache.txt"
touch "$checkout/build/old-object.o"
echo "old progress" >"$checkout/build/game/savedata.dat"
run 1000 no ./play
[ "$rc" -eq 7 ] || fail "exit code $rc"
said "building afresh" || fail "does not say the build is made afresh"
[ ! -e "$checkout/build/old-object.o" ] || fail "the old build was kept"
grep -qF "INTERNAL=$checkout/build" "$checkout/build/CMakeCache.txt" || fail "not configured afresh here"
[ "$(cat "$game_dir/savedata.dat")" = "old progress" ] || fail "the save kept in the old build was lost"

for shell in direct sh; do
  current="./test ($shell)"
  if [ $shell = direct ]; then run 1000 no ./test; else run 1000 no sh ./test; fi
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  called "ctest --test-dir build" || fail "ctest did not run"
  called "[SDL_VIDEODRIVER=dummy]" || fail "the tests do not get the dummy video driver"
  [ ! -e "$game_dir" ] || fail "./test made the player's folder"
done

current="./play, packages missing, neither root nor sudo"
FAKE_INSTALLED=$all_but_two run 1000 no ./play
[ "$rc" -eq 1 ] || fail "exit code $rc"
said "$install_line" || fail "does not show the command to run as root"
! called cmake || fail "built although packages are missing"

[ "$failures" -eq 0 ] || exit 1
echo "ok"

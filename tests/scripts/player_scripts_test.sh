#!/usr/bin/env bash
# ./play, ./test and tools/install-deps.sh as a new user meets them, in a temporary home with fake
# sudo, su, apt-get, dpkg-query, id, cmake and ctest on PATH: nothing is installed or built for real.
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
for t in bash sh env grep sed mktemp rm cp mv mkdir find cat nproc dirname seq touch chmod flock ln chown stat; do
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
# su - -c <line>: the line run by root's shell in a fresh login environment.
cat >"$fakes/su" <<'EOF'
#!/bin/bash
echo "su $*" >>"$FAKE_CALLS"
[ "$1" = - ] && [ "$2" = -c ] && [ $# -eq 3 ] || { echo "su: not the expected call" >&2; exit 1; }
exec env -i PATH="$PATH" FAKE_CALLS="$FAKE_CALLS" FAKE_UID=0 sh -c "$3"
EOF
cat >"$fakes/id" <<'EOF'
#!/bin/bash
case $1 in -u) echo "$FAKE_UID" ;; -un) echo "${FAKE_USER:-player}" ;; esac
EOF
# Installed: every package, or those listed in $FAKE_INSTALLED. Asked as dpkg-query -W -f=<format>
# <package>..., it answers with one "<package> <status>" line for each installed one.
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/bash
[ "$1" = -W ] && [ "$2" = '-f=${Package} ${Status}\n' ] || { echo "dpkg-query: unexpected call $*" >&2; exit 2; }
rc=0
for pkg in "${@:3}"; do
  if [ "${FAKE_INSTALLED:-all}" = all ] || [[ " $FAKE_INSTALLED " == *" $pkg "* ]]; then
    echo "$pkg install ok installed"
  else
    echo "dpkg-query: no packages found matching $pkg" >&2
    rc=1
  fi
done
exit $rc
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
# records where it runs and how it finds its lock, and a dat/ folder.
cat >"$fakes/cmake" <<'EOF'
#!/bin/bash
echo "cmake $*" >>"$FAKE_CALLS"
if [ "$1" = --build ]; then
  mkdir -p build/game/dat/system
  echo image >build/game/dat/system/load.png
  # Whether the lock was free when the game started, and whether a descriptor handed on to it holds
  # the lock, as the real game takes it over; never through a link.
  cat >build/game/quorvane <<'GAME'
#!/bin/bash
echo "game ran in $(pwd)" >>"$FAKE_CALLS"
if [ ! -L Quorvane.lock ] && flock -n Quorvane.lock true 2>/dev/null; then
  echo "game found its lock free" >>"$FAKE_CALLS"
fi
for fd in /proc/$$/fd/*; do
  n=${fd##*/}
  if [ "$n" -gt 2 ] && [ "$fd" -ef Quorvane.lock ] && flock -n "$n"; then
    echo "game holds its lock from ./play" >>"$FAKE_CALLS"
  fi
done
exit 7
GAME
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
no_sudo=$work/fakes-but-sudo
mkdir "$no_sudo"
cp "$fakes"/* "$no_sudo/"
rm "$no_sudo/sudo"

checkout=$work/checkout
mkdir -p "$checkout/tools"
cp "$source_dir/play" "$source_dir/test" "$checkout/"
cp "$source_dir"/tools/{install-deps,prepare-build,rights}.sh "$checkout/tools/"

# run <uid> <with sudo: yes|no> <command...>: runs in the checkout as that user, in a fresh home;
# output (both streams) in $work/out, the fakes' calls in $work/calls, the exit code in $rc. The
# command goes through $as_user when set (a prefix that takes root's power to ignore permissions).
run() {
  local uid=$1 with_sudo=$2
  shift 2
  rm -rf "$work/home"
  mkdir "$work/home"
  : >"$work/calls"
  if [ "$with_sudo" = yes ]; then bin=$fakes; else bin=$no_sudo; fi
  local vars=(PATH="$bin:$tools" HOME="$work/home" TMPDIR="$work" FAKE_UID="$uid" FAKE_CALLS="$work/calls"
    FAKE_APT_FAILS="${FAKE_APT_FAILS:-}" FAKE_SUDO_REFUSES="${FAKE_SUDO_REFUSES:-0}")
  [ -z "${FAKE_INSTALLED+set}" ] || vars+=(FAKE_INSTALLED="$FAKE_INSTALLED")
  [ -z "${XDG_DATA_HOME+set}" ] || vars+=(XDG_DATA_HOME="$XDG_DATA_HOME")
  [ -z "${SUDO_USER+set}" ] || vars+=(SUDO_USER="$SUDO_USER")
  [ -z "${FAKE_USER+set}" ] || vars+=(FAKE_USER="$FAKE_USER")
  rc=0
  (cd "$checkout" && ${as_user:-} env -i "${vars[@]}" "$@") >"$work/out" 2>&1 || rc=$?
}
# Root without its power to ignore permissions, as a player has none, for a test run as root.
unprivileged="setpriv --bounding-set=-dac_override,-dac_read_search,-fowner"
called() { grep -qF -- "$1" "$work/calls"; }
said() { grep -qF -- "$1" "$work/out"; }
out_lines() { grep -c '' "$work/out" || true; }

# --- install-deps ---------------------------------------------------------------------------------
all_but_two="cmake g++ make pkg-config libmpg123-dev libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev"
all_but_two+=" libmp3lame-dev libgtest-dev libbenchmark-dev xvfb xauth x11-utils x11-apps netpbm"
install_line="apt-get install -y --no-install-recommends libsdl2-dev fonts-ipafont-gothic"
# The line shown to a user without sudo works as printed: pasted into a shell, it updates the lists
# and installs without a question, as root.
root_line_works() {
  local line
  line=$(grep '^su ' "$work/out") || { fail "no line starting with su"; return; }
  [ "$(grep -c '^su ' "$work/out")" -eq 1 ] || fail "more than one su line"
  : >"$work/calls"
  (cd "$work/home" && env -i PATH="$bin:$tools" FAKE_CALLS="$work/calls" FAKE_UID=1000 sh -c "$line") \
    >/dev/null 2>&1 || fail "the printed line fails: $line"
  [ "$(grep -c '^apt-get' "$work/calls")" -eq 2 ] &&
    [ "$(grep '^apt-get' "$work/calls" | head -n 1)" = "apt-get update [uid 0, DEBIAN_FRONTEND=]" ] &&
    called "$install_line [uid 0, DEBIAN_FRONTEND=noninteractive]" ||
    fail "the printed line does not update the lists, then install quietly as root"
}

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
said "then run this command again" || fail "does not say to come back"
root_line_works

current="neither root nor sudo, packages missing"
run 1000 no bash tools/install-deps.sh
[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
! called apt-get || fail "ran apt-get without rights"
said "sudo is not installed" || fail "does not say why"
said "then run this command again" || fail "does not say to come back"
! said "command not found" || fail "a shell error instead of a message"
root_line_works

current="the install fails"
FAKE_APT_FAILS=1 run 0 no bash tools/install-deps.sh
[ "$rc" -eq 100 ] || fail "exit code $rc, expected apt-get's 100"
log=$(sed -n "s/.*apt-get's output is in \([^ ]*\)$/\1/p" "$work/out")
[ -n "$log" ] && grep -q "Unable to locate package" "$log" || fail "no log path holding apt-get's error"
[ "$(out_lines)" -eq 2 ] || fail "apt-get's output reached the terminal"

current="xvfb without xauth"
# xvfb only recommends xauth, which xvfb-run cannot do without; recommends are not installed.
all_but_xauth="$all_but_two libsdl2-dev fonts-ipafont-gothic"
FAKE_INSTALLED=${all_but_xauth/ xauth/} run 0 no bash tools/install-deps.sh
called "apt-get install -y --no-install-recommends xauth [uid 0" || fail "xauth is not installed"

current="fuzz build"
run 0 no bash tools/install-deps.sh --with-fuzz
called "libsdl2-dev fonts-ipafont-gothic clang libclang-rt-dev clang-format [uid" ||
  fail "--with-fuzz does not add the clang packages and clang-format"
unset FAKE_INSTALLED

# --- ./play and ./test ----------------------------------------------------------------------------
game_dir=$work/home/.local/share/quorvane
for shell in direct sh; do
  current="./play ($shell)"
  if [ $shell = direct ]; then run 1000 no ./play; else run 1000 no sh ./play; fi
  [ "$rc" -eq 7 ] || fail "exit code $rc, expected the game's 7"
  called "game ran in $game_dir" || fail "the game did not run in the player's folder"
  [ -f "$game_dir/dat/system/load.png" ] || fail "no bundled dat/ in the player's folder"
  # ./play holds the lock from its check on and hands it to the game, so no other start comes
  # between; nothing keeps it once the game has ended.
  ! called "game found its lock free" || fail "the lock was free between ./play's check and the game"
  called "game holds its lock from ./play" || fail "the game was not handed the lock ./play held"
  flock -n "$game_dir/Quorvane.lock" true || fail "the lock outlived the game"
done

current="./play while the game runs in its folder"
# The running copy holds the lock; its dat/ and save must stay as they are.
run 1000 no bash -c 'd=$HOME/.local/share/quorvane && mkdir -p "$d/dat" && touch "$d/dat/running.png" &&
  exec 9>>"$d/Quorvane.lock" && flock -n 9 && ./play 9>&-'
[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
[ "$(cat "$work/out")" = "Quorvane is already running" ] || fail "not the one plain line"
[ -e "$game_dir/dat/running.png" ] || fail "the running game's dat/ was replaced"
[ ! -e "$game_dir/savedata.dat" ] || fail "something was put in the running game's folder"
! called "cmake --build" || fail "built while the game runs"
! called "game ran" || fail "started a second game"

current="./play keeps the save and refreshes dat/"
# An older build's save as well: it is taken along only when the player has none.
mkdir -p "$checkout/build/game"
echo "old progress" >"$checkout/build/game/savedata.dat"
run 1000 no bash -c 'mkdir -p "$HOME/.local/share/quorvane/dat" && echo progress >"$HOME/.local/share/quorvane/savedata.dat" &&
  touch "$HOME/.local/share/quorvane/dat/stale.png" && ./play'
[ "$(cat "$game_dir/savedata.dat")" = progress ] || fail "the player's save changed"
[ ! -e "$game_dir/dat/stale.png" ] || fail "a file of an older dat/ lingers"
rm "$checkout/build/game/savedata.dat"

current="./play with XDG_DATA_HOME"
XDG_DATA_HOME=$work/home/data run 1000 no ./play
called "game ran in $work/home/data/quorvane" || fail "XDG_DATA_HOME not followed"
# A relative one is ignored, as the convention says, whatever folder ./play is started from.
XDG_DATA_HOME=data run 1000 no ./play
called "game ran in $game_dir" || fail "a relative XDG_DATA_HOME was followed"
[ ! -e "$checkout/data" ] || fail "made a folder for a relative XDG_DATA_HOME"

# Whatever stands in the lock's place, ./play says so in one line of its own, naming the file, why
# and the command that removes it, then goes on, as the game does; a link is never followed. As the
# user who runs this test and, for root, as root without its power over permissions, as a player
# after a run as root. The command, pasted as it is, clears the way for the next start.
privileges=(own)
[ "$(id -u)" -ne 0 ] || privileges+=(none)
for privilege in "${privileges[@]}"; do
  kinds="folder dangling_link"
  [ "$privilege" = own ] || kinds+=" other_user"
  for kind in $kinds; do
    current="./play, $kind in the lock's place ($privilege privileges)"
    case $kind in
      folder) make='mkdir "$d/Quorvane.lock" && touch "$d/Quorvane.lock/inside"' why="it is a folder" remove="rm -r" ;;
      dangling_link) make='ln -s "$HOME/nowhere" "$d/Quorvane.lock"' why="it is a link" remove="rm -f" ;;
      other_user) make=': >"$d/Quorvane.lock" && chown 65534 "$d/Quorvane.lock"' why="it belongs to another user" remove="rm -f" ;;
    esac
    [ "$privilege" = own ] || as_user=$unprivileged
    run 1000 no bash -c 'd=$HOME/.local/share/quorvane && mkdir -p "$d" && '"$make"' && { ./play
      eval "$(sed -n "s/.*remove it with:  //p" "$TMPDIR/out")"; ./play; }'
    as_user=
    [ "$rc" -eq 7 ] || fail "exit code $rc, expected the game's 7"
    [ "$(out_lines)" -eq 1 ] || fail "expected one line over two starts, got $(out_lines)"
    said "Quorvane cannot lock $game_dir/Quorvane.lock ($why)" || fail "does not name the file and why"
    said "; remove it with:  $remove $game_dir/Quorvane.lock" || fail "does not give the command that removes it"
    [ "$(grep -c "game ran in $game_dir" "$work/calls")" -eq 2 ] || fail "the game did not run both times"
    called "game holds its lock from ./play" || fail "the lock was not made afresh"
    [ ! -e "$work/home/nowhere" ] || fail "the link's target was made"
  done
done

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

# Through sudo, the commands would leave root's build/ and save behind; they say so and stop.
for command in ./play ./test; do
  current="sudo $command"
  rm -rf "$checkout/build"
  SUDO_USER=player run 0 yes "$command"
  [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
  [ "$(out_lines)" -eq 1 ] && said "without sudo, as player" || fail "not one line saying to run it without sudo"
  [ ! -s "$work/calls" ] || fail "ran something"
  [ ! -e "$checkout/build" ] && [ ! -e "$game_dir" ] || fail "made build/ or the game folder"
done
current="root through sudo"
SUDO_USER=root run 0 yes ./play
[ "$rc" -eq 7 ] || fail "exit code $rc: root itself is refused"

# A root shell that kept a user's HOME (su -m) would leave root's files in that user's checkout
# and game folder: refused as sudo is, for both commands, having made nothing. Run by a user other
# than root, this test's home is already another user's.
for command in ./play ./test; do
  current="$command from a root shell with another user's HOME"
  rm -rf "$checkout/build"
  run 0 yes bash -c '[ "$(stat -c %u "$HOME")" -ne 0 ] || chown 65534 "$HOME"; exec '"$command"
  owner=$(stat -c %U "$work/home")
  [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
  [ "$(out_lines)" -eq 1 ] && said "as $owner, not from a root shell that kept that user's HOME ($work/home)" ||
    fail "not one line saying whose commands they are"
  [ ! -s "$work/calls" ] || fail "ran something"
  [ ! -e "$checkout/build" ] && [ ! -e "$game_dir" ] || fail "made build/ or the game folder"
done

# Below, what a run as root left behind: files of another user, which only root can make. The player
# is root without its power over permissions.
if [ "$(id -u)" -eq 0 ]; then
  # The chown line printed gives the files to the user this test runs as, so that it can be pasted.
  export FAKE_USER
  FAKE_USER=$(id -un)

  # build/ holding another user's files: one line naming it, with the line that gives it back in the
  # way this user becomes root; pasted as it is, that line does, and the next ./play plays.
  for way in sudo no_sudo sudo_refuses; do
    current="./play with another user's files in build/ ($way)"
    with_sudo=yes refuses=0 give_back="sudo chown -R $FAKE_USER $checkout/build"
    case $way in
      no_sudo) with_sudo=no give_back="su - -c 'chown -R $FAKE_USER $checkout/build'" ;;
      sudo_refuses) refuses=1 give_back="su - -c 'chown -R $FAKE_USER $checkout/build'" ;;
    esac
    [ -e "$checkout/build/game" ] || run 1000 no ./play
    chown -R 65534 "$checkout/build/game"
    as_user=$unprivileged
    FAKE_SUDO_REFUSES=$refuses run 1000 "$with_sudo" ./play
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    [ "$(out_lines)" -eq 1 ] || fail "expected one line, got $(out_lines)"
    said "$checkout/build holds files you cannot write; give them back with:  $give_back" ||
      fail "does not name build/ with the line that gives it back"
    [ "$way" = no_sudo ] || called "sudo -v" || fail "did not ask sudo whether it may be used"
    ! called cmake || fail "ran cmake on it"
    # Pasted as the player pastes it, through the fake sudo or su.
    (cd "$work/home" && env -i PATH="$bin:$tools" FAKE_CALLS="$work/calls" sh -c "$give_back") >/dev/null 2>&1 ||
      fail "the printed line fails"
    [ -z "$(find "$checkout/build" -user 65534)" ] || fail "the printed line did not give build/ back"
    run 1000 no ./play
    as_user=
    [ "$rc" -eq 7 ] || fail "exit code $rc after the printed line, expected the game's 7"
  done

  # The game folder a root shell made or filled: one line naming it, before anything there is
  # touched, even a lock of root's; pasted, the line gives it back and the next ./play plays on the
  # save as it was.
  for left in folder dat; do
    current="./play with another user's files in the game folder ($left)"
    case $left in
      folder) make='mkdir -p "$d/dat" && echo progress >"$d/savedata.dat" && : >"$d/Quorvane.lock" && chown -R 65534 "$d"' ;;
      dat) make='mkdir -p "$d/dat/system" && touch "$d/dat/system/a.png" && echo progress >"$d/savedata.dat" &&
        chown -R 65534 "$d/dat"' ;;
    esac
    as_user=$unprivileged
    run 1000 no bash -c 'd=$HOME/.local/share/quorvane && '"$make"' && { ./play; cp -R "$d/dat" "$HOME/dat-after";
      eval "$(sed -n "s/.*give them back with:  //p" "$TMPDIR/out")"; ./play; }'
    as_user=
    [ "$rc" -eq 7 ] || fail "exit code $rc after the printed line, expected the game's 7"
    [ "$(out_lines)" -eq 1 ] || fail "expected one line over two starts, got $(out_lines)"
    said "$game_dir holds files you cannot write; give them back with:  su - -c 'chown -R $FAKE_USER $game_dir'" ||
      fail "does not name the game folder with the line that gives it back"
    [ "$(grep -c "game ran" "$work/calls")" -eq 1 ] || fail "the game ran before the folder was given back"
    [ "$left" = folder ] || [ -e "$work/home/dat-after/system/a.png" ] || fail "dat/ was touched before the line"
    [ "$(cat "$game_dir/savedata.dat")" = progress ] || fail "the save changed"
    [ -f "$game_dir/dat/system/load.png" ] || fail "no bundled dat/ once given back"
  done
  unset FAKE_USER

  # Files of the player's own in build/ never count, whatever they are set to; nor a name whose file
  # cannot be looked at, as a file another ./play's build removes under the check: only files that
  # are there and another user's make the line appear. Each of the three made the line appear once.
  current="./play with files of the player's own in build/ that cannot be written or looked at"
  run 1000 no ./play
  mkdir "$checkout/build/read-only" "$checkout/build/unsearchable"
  touch "$checkout/build/read-only/file" "$checkout/build/unsearchable/file"
  chmod -R a-w "$checkout/build/read-only"
  chmod a-x "$checkout/build/unsearchable"
  ln -s "$checkout/build/gone" "$checkout/build/dangling-link"
  as_user=$unprivileged
  run 1000 no ./play
  as_user=
  chmod -R u+wx "$checkout/build"
  rm -rf "$checkout/build/read-only" "$checkout/build/unsearchable" "$checkout/build/dangling-link"
  [ "$rc" -eq 7 ] || fail "exit code $rc, expected the game's 7"
  ! said "cannot write" || fail "the player's own files were taken for another user's"
fi

# A game folder of the player's own that they cannot write, or cannot make: one line of its own
# naming it and what to do; the line given, pasted, lets the next ./play play. Root takes off its
# power over permissions to be the player.
[ "$(id -u)" -ne 0 ] || as_user=$unprivileged
current="./play with a game folder the player cannot write"
run 1000 no bash -c 'd=$HOME/.local/share/quorvane && mkdir -p "$d/dat" && echo progress >"$d/savedata.dat" &&
  chmod a-w "$d" && { ./play; eval "$(sed -n "s/.*make it so with:  //p" "$TMPDIR/out")"; ./play; }'
[ "$rc" -eq 7 ] || fail "exit code $rc after the printed line, expected the game's 7"
[ "$(out_lines)" -eq 1 ] || fail "expected one line over two starts, got $(out_lines)"
said "$game_dir is not writable; make it so with:  chmod u+wx $game_dir" || fail "does not name the folder and what to do"
[ "$(grep -c "game ran" "$work/calls")" -eq 1 ] || fail "the game ran in a folder it cannot write"
[ "$(cat "$game_dir/savedata.dat")" = progress ] || fail "the save changed"

current="./play where the game folder cannot be made"
run 1000 no bash -c 'mkdir -p "$HOME/.local/share" && chmod a-w "$HOME/.local/share" && ./play'
as_user=
[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
[ "$(out_lines)" -eq 1 ] && said "Quorvane cannot make its folder $game_dir (Permission denied)." ||
  fail "not one line naming the folder and why"
! called "cmake --build" || fail "built although the game cannot run"

[ "$failures" -eq 0 ] || exit 1
echo "ok"

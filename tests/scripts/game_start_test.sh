#!/usr/bin/env bash
# The real program started the ways a player starts it, each run in a game folder of its own (a
# temporary one whose dat/ links to the bundled data), never in the build's or the player's.
#   game_start_test.sh <case> <quorvane program> <dat folder> [<refusing system shim>]
# Cases: smoke, no_display, dead_display, display_lost, full_screen, second_copy, lock_place, hangup,
# no_sound, save_at_start, early_signal, handed_lock, unusable_lock, pipes, no_font, refusing_system.
set -euo pipefail
case_name=$1 game=$(realpath "$2") data=$(realpath "$3") shim=${4:+$(realpath "$4")}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-start-XXXXXX")
# The game folder's name has a space and a quote, as a player's folder may.
folder="$work/the game's folder"
first_pid= xvfb_pid= reader_pid=
cleanup() {
  if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$reader_pid" ]; then kill "$reader_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in "$folder/Log.txt" "$work"/*.err; do [ -f "$f" ] && { echo "--- $f"; cat -v "$f"; }; done >&2
  exit 1
}

mkdir "$folder" "$work/run"
chmod 700 "$work/run"
ln -s "$data" "$folder/dat"
# The environment of a desktop session without any display, sound driver or controller of its own.
base_env=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
  XDG_RUNTIME_DIR="$work/run" QUORVANE_SMOKE_FRAMES=30)

# run <name> <env args...>: runs the game in the game folder; its exit code goes to $rc, its
# standard error to $work/<name>.err. The timeout guards against a game that runs on unseen, and
# kills one that a SIGTERM does not end (one held in a call that the signal does not break).
run() {
  local name=$1
  shift
  rc=0
  (cd "$folder" && timeout -k 10 60 env "${base_env[@]}" env "$@" "$game") >/dev/null 2>"$work/$name.err" || rc=$?
}
lines() { grep -c '' "$1" || true; }
# The environment that puts the shim in front of the real program. The sanitizers' runtime, in a
# sanitizer build, would otherwise insist on being loaded first.
shim_env=(LD_PRELOAD="$shim" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
# Starts a first copy that runs until stopped, and waits until it draws the title's text: by then it
# has read its data and its save (and made the save when there was none). The environment given
# holds over the dummy video driver.
start_first_copy() {
  rm -f "$folder/Log.txt"
  (cd "$folder" && exec env "${base_env[@]}" SDL_VIDEODRIVER=dummy QUORVANE_SMOKE_FRAMES=100000 env "$@" \
    "$game") >/dev/null 2>"$work/first.err" &
  first_pid=$!
  for _ in $(seq 300); do
    grep -q '^text: ' "$folder/Log.txt" 2>/dev/null && return 0
    kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended early"
    sleep 0.1
  done
  fail "the first copy did not show its title within 30 s"
}
# Stops the first copy with a signal (TERM unless named) that must end it the orderly way.
stop_first_copy() {
  local signal=${1:-TERM}
  kill -"$signal" "$first_pid"
  local first_rc=0
  wait "$first_pid" || first_rc=$?
  first_pid=
  [ "$first_rc" -eq 0 ] || fail "the first copy ended with $first_rc after SIG$signal"
}
starts_with_first_log() {
  head -c "$(stat -c %s "$work/log-before")" "$folder/Log.txt" | cmp -s - "$work/log-before"
}
# A second copy started with the given environment while the first runs: refused with the plain line,
# leaving the first copy's files as they were. The first copy's save is moved aside meanwhile, so a
# second copy that reads (and so makes) the save before it learns of the first is caught.
expect_second_refused() {
  local name=$1
  shift
  cp "$folder/Log.txt" "$work/log-before"
  mv "$folder/savedata.dat" "$work/save-aside"
  run "$name" "$@" SDL_VIDEODRIVER=dummy
  expect_refusal "$name" "Quorvane is already running"
  [ "$(cat "$work/$name.err")" = "Quorvane is already running" ] || fail "$name: the refusal is not the plain line"
  kill -0 "$first_pid" 2>/dev/null || fail "$name: the first copy did not survive the second"
  # The first copy may still be adding lines; what it had written must stay as it was.
  starts_with_first_log || fail "$name: the second copy changed the first copy's Log.txt"
  [ ! -e "$folder/savedata.dat" ] || fail "$name: the second copy made a save in the first copy's folder"
  mv "$work/save-aside" "$folder/savedata.dat"
}
# One plain line on standard error, containing the given text, and exit code -1.
expect_refusal() {
  local name=$1 text=$2
  [ "$rc" -eq 255 ] || fail "$name: exit code $rc, expected 255 (-1)"
  [ "$(lines "$work/$name.err")" -eq 1 ] || fail "$name: expected one line on standard error"
  grep -qF -- "$text" "$work/$name.err" || fail "$name: standard error does not say '$text'"
}

# start_xvfb <width>x<height>: a virtual X server of that screen and no window manager; its display
# goes to $xdisplay. Xvfb writes the number once it takes connections, which may take seconds on a
# busy machine; the read waits for that, and ends at once if Xvfb ends first.
start_xvfb() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1x24" 3>"$work/displayfd" >/dev/null 2>&1 &
  xvfb_pid=$!
  local number
  read -r -t 60 number <"$work/displayfd" || fail "Xvfb did not start"
  xdisplay=:$number
}
# window_shown <file>: once the game's window shows a picture that is not black and holds still,
# writes what the window holds, read from the screen, to the file as a PPM; the window's width and
# height go to $window_w and $window_h.
window_shown() {
  local geometry x y
  for _ in $(seq 600); do
    if geometry=$(xwininfo -display "$xdisplay" -name Quorvane 2>/dev/null); then
      x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
      y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
      window_w=$(awk '/Width:/ {print $2}' <<<"$geometry")
      window_h=$(awk '/Height:/ {print $2}' <<<"$geometry")
      xwd -display "$xdisplay" -root -silent | xwdtopnm 2>/dev/null |
        pamcut -left "$x" -top "$y" -width "$window_w" -height "$window_h" | pamdepth 255 >"$1.new"
      if [ "$(pamsumm -max -brief "$1.new")" != 0 ] && [ -f "$1" ] && cmp -s "$1" "$1.new"; then
        rm "$1.new"
        return 0
      fi
      mv "$1.new" "$1"
    fi
    kill -0 "$first_pid" 2>/dev/null || fail "the game ended before it showed its picture"
    sleep 0.2
  done
  fail "the game showed no steady picture within two minutes"
}

case $case_name in
  smoke)
    # The dummy drivers chosen on purpose: the game starts, shows 30 frames and ends quietly.
    run smoke SDL_VIDEODRIVER=dummy
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    [ "$(lines "$work/smoke.err")" -eq 0 ] || fail "a normal run printed to standard error"
    grep -q '^kit: started' "$folder/Log.txt" || fail "no start in Log.txt"
    grep -q '^kit: ended' "$folder/Log.txt" || fail "no end in Log.txt"
    [ -s "$folder/savedata.dat" ] || fail "no savedata.dat in the game folder"
    ;;
  no_display)
    run no_display
    expect_refusal no_display "there is no display"
    ;;
  dead_display)
    # DISPLAY names an X server that does not exist (a stale one from an old session), WAYLAND_DISPLAY
    # a compositor that does not: the player is told in one line which displays were tried and did
    # not answer, and which could not be tried, with or without a runtime directory (where a display
    # library would otherwise add a complaint of its own). Each plan: name|environment|the reason.
    display=:$((4000 + RANDOM % 1000))
    [ ! -e "/tmp/.X11-unix/X${display#:}" ] || fail "display $display exists here; run again"
    wayland=WAYLAND_DISPLAY=quorvane-none
    unfound="$wayland cannot be found without XDG_RUNTIME_DIR"
    while IFS='|' read -r name environment reason; do
      read -ra environment <<<"$environment"
      run "$name" "${environment[@]}" </dev/null
      expect_refusal "$name" "$reason"
      [ "$(cat "$work/$name.err")" = "Quorvane cannot open its window: $reason" ] ||
        fail "$name: the line says more or other than '$reason'"
    done <<PLANS
dead_x|DISPLAY=$display|no display answered at DISPLAY=$display
dead_x_no_runtime|-u XDG_RUNTIME_DIR DISPLAY=$display|no display answered at DISPLAY=$display
dead_both|DISPLAY=$display $wayland|no display answered at DISPLAY=$display or $wayland
dead_x_unfound_wayland|-u XDG_RUNTIME_DIR DISPLAY=$display $wayland|no display answered at DISPLAY=$display ($unfound)
dead_wayland|$wayland|no display answered at $wayland
unfound_wayland|-u XDG_RUNTIME_DIR $wayland|$unfound
PLANS
    ;;
  display_lost)
    # The X server goes away under a running game: Xlib ends the process with exit(), which must
    # stay an orderly end (the sound thread stopped first), not an abort.
    start_xvfb 640x480
    start_first_copy -u SDL_VIDEODRIVER DISPLAY="$xdisplay"
    sleep 0.5
    kill "$xvfb_pid"
    xvfb_pid=
    rc=0
    wait "$first_pid" || rc=$?
    first_pid=
    [ "$rc" -eq 1 ] || fail "the game ended with exit code $rc when its display went away, not Xlib's 1"
    grep -q "^kit: the display went away (DISPLAY=$xdisplay)" "$folder/Log.txt" ||
      fail "Log.txt does not say the display went away"
    ;;
  full_screen)
    # Full screen asked of an X server without a window manager, which cannot give it: the whole
    # picture shows in the window the game really has, at the largest whole scale that fits it,
    # centred on black. What it must show is the title as a 320x240 window shows it, pixel for
    # pixel. The data folder holds the title picture alone, so the game starts in a moment and
    # shows black (there is no loading picture) until the title, which holds still.
    start_xvfb 1280x1024
    rm "$folder/dat"
    mkdir -p "$folder/dat/system"
    ln -s "$data/system/title.jpg" "$folder/dat/system/"
    # Each plan: full screen, screen size. The first run makes the save of the defaults (a 320x240
    # window); the others set its last two words, where neither value has a byte the file stores as
    # two.
    for plan in "0 0" "1 1" "1 0"; do
      read -r full size <<<"$plan"
      if [ "$plan" != "0 0" ]; then
        printf "\\$full\\0\\0\\0\\$size\\0\\0\\0" |
          dd of="$folder/savedata.dat" bs=1 seek=360 conv=notrunc 2>/dev/null
      fi
      start_first_copy -u SDL_VIDEODRIVER DISPLAY="$xdisplay"
      window_shown "$work/shown-$full$size.ppm"
      stop_first_copy
      if [ "$plan" = "0 0" ]; then
        [ "${window_w}x$window_h" = 320x240 ] || fail "a 320x240 window is ${window_w}x$window_h"
        continue
      fi
      scale=$((window_w / 320 < window_h / 240 ? window_w / 320 : window_h / 240))
      [ "$scale" -ge 1 ] || fail "full screen $size: the window is ${window_w}x$window_h, smaller than the picture"
      ppmmake black "$window_w" "$window_h" >"$work/black.ppm"
      pamenlarge "$scale" "$work/shown-00.ppm" |
        pnmpaste - $(((window_w - 320 * scale) / 2)) $(((window_h - 240 * scale) / 2)) "$work/black.ppm" \
        >"$work/expected.ppm"
      cmp -s "$work/expected.ppm" "$work/shown-$full$size.ppm" ||
        fail "full screen, screen size $size: the ${window_w}x$window_h window does not show the whole picture" \
          "at ${scale}x, centred on black"
    done
    ;;
  second_copy)
    start_first_copy
    expect_second_refused second
    stop_first_copy
    # The first copy's log is whole: what it wrote before, then its own end, and no NUL byte.
    starts_with_first_log || fail "the start of the first copy's Log.txt changed"
    ! grep -q 'running' "$folder/Log.txt" || fail "the refusal went into the first copy's Log.txt"
    tail -n 1 "$folder/Log.txt" | grep -q '^kit: ended' || fail "the first copy's Log.txt does not end with its end"
    [ "$(tr -d '\000' <"$folder/Log.txt" | wc -c)" -eq "$(wc -c <"$folder/Log.txt")" ] ||
      fail "NUL bytes in Log.txt"
    # Once the first copy is gone, a new one starts.
    run third SDL_VIDEODRIVER=dummy
    [ "$rc" -eq 0 ] || fail "a copy started after the first ended exits with $rc"
    ;;
  lock_place)
    # The lock in the game folder refuses every copy that would share its files, whatever its
    # runtime directory: none (su, cron, a container), a private one of its own, or one open to
    # everyone, where nothing may be left. A private one holds a per-user lock as well.
    mkdir "$work/shared" "$work/run2"
    chmod 1777 "$work/shared"
    chmod 700 "$work/run2"
    private=(XDG_RUNTIME_DIR="$work/run") other_private=(XDG_RUNTIME_DIR="$work/run2")
    unset_env=(-u XDG_RUNTIME_DIR) shared=(XDG_RUNTIME_DIR="$work/shared")
    mkdir "$work/elsewhere"
    ln -s "$data" "$work/elsewhere/dat"
    # Each plan: the first copy's runtime directory, then those of the second copies tried.
    for plan in "private unset_env other_private shared" "unset_env private" "shared unset_env"; do
      read -r first seconds <<<"$plan"
      first_env="$first[@]"
      rm -f "$folder/Quorvane.lock" "$work"/run*/Quorvane.lock
      start_first_copy "${!first_env}"
      [ -e "$folder/Quorvane.lock" ] || fail "first $first: no lock in the game folder"
      if [ "$first" = private ]; then
        [ -e "$work/run/Quorvane.lock" ] || fail "first $first: no lock in the private runtime directory"
      fi
      for second in $seconds; do
        second_env="$second[@]"
        expect_second_refused "$first-$second" "${!second_env}"
      done
      [ -z "$(ls -A "$work/shared")" ] || fail "first $first: something was left in the shared folder"
      if [ "$first" = private ]; then
        # The per-user lock: a second copy in a folder of its own, with the same runtime directory.
        rc=0
        (cd "$work/elsewhere" && timeout 60 env "${base_env[@]}" SDL_VIDEODRIVER=dummy "$game") >/dev/null \
          2>"$work/elsewhere.err" || rc=$?
        expect_refusal elsewhere "Quorvane is already running"
        [ -z "$(ls -A "$work/elsewhere" | grep -v -e '^dat$' -e '^Quorvane.lock$')" ] ||
          fail "the copy refused by the per-user lock left files in its folder"
      fi
      stop_first_copy
    done
    ;;
  no_sound)
    # ALSA without any device (an empty configuration stands for a machine without a sound card):
    # the game runs silent, says so in Log.txt, and prints nothing.
    : >"$work/alsa.conf"
    run no_sound SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/alsa.conf"
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    [ "$(lines "$work/no_sound.err")" -eq 0 ] || fail "a start without a sound device printed to standard error"
    grep -q '^sound: .*silent' "$folder/Log.txt" || fail "Log.txt does not say the game runs silent"
    ;;
  hangup)
    # A closed terminal ends the game as a closed window does: exit 0 and the log ended whole.
    start_first_copy --default-signal=HUP
    stop_first_copy HUP
    tail -n 1 "$folder/Log.txt" | grep -q '^kit: ended' || fail "Log.txt does not end with the kit's end"
    grep -q '^sound: ' "$folder/Log.txt" || fail "the sound system never started"
    # Started through nohup, the game outlives its terminal.
    rm "$folder/Log.txt"
    start_first_copy --ignore-signal=HUP
    kill -HUP "$first_pid"
    sleep 1
    kill -0 "$first_pid" 2>/dev/null || fail "a game started to ignore hangups ended on one"
    stop_first_copy
    ;;
  save_at_start)
    # What the first read of the save finds reaches Log.txt, although the log opens after it: a save
    # cut short is kept aside under a name of its own, never over a copy kept before, and the
    # defaults written in its place are as private as it was; a save that cannot be read says why.
    # Each plan: the save's bytes, its mode, the name it must be kept as.
    for plan in "first-short-save 600 savedata.dat.bad" "second 640 savedata.dat.bad.2" "third 444 savedata.dat.bad.3"; do
      read -r bytes mode kept <<<"$plan"
      printf '%s' "$bytes" >"$folder/savedata.dat"
      chmod "$mode" "$folder/savedata.dat"
      run "save-$bytes" SDL_VIDEODRIVER=dummy
      [ "$rc" -eq 0 ] || fail "$bytes: exit code $rc"
      grep -q "^save: savedata.dat holds ${#bytes} of the record's 368 bytes: kept as $kept, running on the defaults\$" \
        "$folder/Log.txt" || fail "$bytes: Log.txt does not say the short save was kept as $kept"
      [ "$(cat "$folder/$kept")" = "$bytes" ] || fail "$bytes: $kept does not hold the short save"
      [ "$(stat -c %s "$folder/savedata.dat")" -eq 368 ] || fail "$bytes: no save of the defaults in its place"
      [ "$(stat -c %a "$folder/savedata.dat")" = "$mode" ] ||
        fail "$bytes: the new save's mode is $(stat -c %a "$folder/savedata.dat"), not the short save's $mode"
    done
    [ "$(cat "$folder/savedata.dat.bad")" = first-short-save ] || fail "the first kept copy was written over"
    [ "$(cat "$folder/savedata.dat.bad.2")" = second ] || fail "the second kept copy was written over"
    # A save that is a link is kept beside the file it leads to, and the log names that place.
    rm -rf "$folder"/savedata.dat*
    mkdir "$folder/real"
    printf linked >"$folder/real/real.dat"
    printf earlier >"$folder/real/real.dat.bad"
    ln -s real/real.dat "$folder/savedata.dat"
    run save-linked SDL_VIDEODRIVER=dummy
    [ "$rc" -eq 0 ] || fail "linked: exit code $rc"
    grep -qxF "save: savedata.dat holds 6 of the record's 368 bytes: kept as real/real.dat.bad.2, running on the defaults" \
      "$folder/Log.txt" || fail "linked: Log.txt does not name the place the short save was kept"
    [ "$(cat "$folder/real/real.dat.bad.2")" = linked ] || fail "linked: real/real.dat.bad.2 does not hold the short save"
    [ "$(cat "$folder/real/real.dat.bad")" = earlier ] || fail "linked: the earlier kept copy was written over"
    [ -L "$folder/savedata.dat" ] && [ "$(stat -c %s "$folder/real/real.dat")" -eq 368 ] ||
      fail "linked: no save of the defaults where the link leads"
    rm -rf "$folder/real"
    for what in empty folder loop; do
      rm -rf "$folder"/savedata.dat* "$folder/loop.dat"
      case $what in
        empty)
          : >"$folder/savedata.dat"
          said="savedata.dat is empty: running on the defaults"
          ;;
        folder)
          mkdir "$folder/savedata.dat"
          said="savedata.dat cannot be read (not a regular file)"
          ;;
        loop)
          ln -s loop.dat "$folder/savedata.dat"
          ln -s savedata.dat "$folder/loop.dat"
          said="savedata.dat cannot be read (Too many levels of symbolic links)"
          ;;
      esac
      run "save-$what" SDL_VIDEODRIVER=dummy
      [ "$rc" -eq 0 ] || fail "$what: exit code $rc"
      grep -qF "save: $said" "$folder/Log.txt" || fail "$what: Log.txt does not say '$said'"
    done
    ;;
  early_signal)
    # Ctrl+C, SIGTERM and a closed terminal end the game the orderly way even before its window
    # opens. Log.txt is a pipe that the test has filled and holds open, so the game waits in its
    # first write to its log (an empty save gives it a line to write), after taking its lock and
    # before its window, until the test has sent the signal and reads.
    for signal in HUP INT TERM; do
      rm -f "$folder/Log.txt" "$folder/Quorvane.lock"
      : >"$folder/savedata.dat"
      mkfifo "$folder/Log.txt"
      exec 7<>"$folder/Log.txt"
      dd if=/dev/zero of="$folder/Log.txt" bs=4096 count=1024 oflag=nonblock 2>/dev/null || true
      (cd "$folder" && exec env "${base_env[@]}" env --default-signal=HUP,INT,TERM SDL_VIDEODRIVER=dummy \
        QUORVANE_SMOKE_FRAMES=100000 "$game") >/dev/null 2>"$work/early.err" 7>&- &
      first_pid=$!
      # The game holds its lock, seen in /proc/locks (taking it to look would refuse the game): it
      # has started. The lock's file as /proc/locks names it: major:minor:inode, the first two in hex.
      held=
      for _ in $(seq 300); do
        if [ -e "$folder/Quorvane.lock" ]; then
          read -r dev inode < <(stat -c '%d %i' "$folder/Quorvane.lock")
          lock_id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$inode")
          if grep -q " $lock_id " /proc/locks; then
            held=yes
            break
          fi
        fi
        kill -0 "$first_pid" 2>/dev/null || fail "SIG$signal: the game ended before it took its lock"
        sleep 0.1
      done
      [ -n "$held" ] || fail "SIG$signal: the game did not take its lock within 30 s"
      kill -"$signal" "$first_pid"
      # The reader opens the pipe while the test still holds it, so that it never lacks one.
      exec 8<"$folder/Log.txt"
      cat <&8 >"$work/early.log" 7>&- 8<&- &
      reader_pid=$!
      exec 7>&- 8<&-
      rc=0
      wait "$first_pid" || rc=$?
      first_pid=
      wait "$reader_pid" || true
      reader_pid=
      tr -d '\000' <"$work/early.log" >"$work/early.txt"
      [ "$rc" -eq 0 ] || fail "SIG$signal before the window: exit code $rc"
      head -n 1 "$work/early.txt" | grep -q '^save: savedata.dat is empty' ||
        fail "SIG$signal: the save's line is not the first the log took"
      grep -q "^kit: SIG$signal: the game ends\$" "$work/early.txt" || fail "Log.txt does not say SIG$signal ended the game"
      tail -n 1 "$work/early.txt" | grep -q '^kit: ended' || fail "SIG$signal: Log.txt does not end with the kit's end"
    done
    ;;
  pipes)
    # A pipe or a device where the game's files are is never waited on, and never written into.
    # A save that is one is a save that cannot be read: the game runs on the defaults and leaves
    # it as it is. Log.txt that is a device or a pipe nothing reads leaves the game without a log,
    # said in one line; a pipe something reads takes the log, and when its reader goes, the log
    # ends and the game runs on.
    refused="save: savedata.dat cannot be read (not a regular file): running on the defaults and leaving the file as it is"
    for what in pipe device; do
      rm -f "$folder/savedata.dat"
      case $what in
        pipe) mkfifo "$folder/savedata.dat" ;;
        device) ln -s /dev/zero "$folder/savedata.dat" ;;
      esac
      run "save-$what" SDL_VIDEODRIVER=dummy
      [ "$rc" -eq 0 ] || fail "a save that is a $what: exit code $rc"
      grep -qxF "$refused" "$folder/Log.txt" || fail "a save that is a $what: Log.txt does not say it cannot be read"
      case $what in
        pipe) [ -p "$folder/savedata.dat" ] || fail "the pipe in the save's place was replaced" ;;
        device) [ "$(readlink "$folder/savedata.dat")" = /dev/zero ] || fail "the link to a device was replaced" ;;
      esac
      [ -z "$(find "$folder/" -maxdepth 1 -name 'savedata.dat?*')" ] || fail "a save that is a $what left files beside it"
    done
    rm -f "$folder/savedata.dat" "$folder/Log.txt"
    for what in pipe device; do
      rm -f "$folder/Log.txt"
      case $what in
        pipe)
          mkfifo "$folder/Log.txt"
          why="a pipe that nothing reads"
          ;;
        device)
          ln -s /dev/null "$folder/Log.txt"
          why="not a regular file"
          ;;
      esac
      run "log-$what" SDL_VIDEODRIVER=dummy
      [ "$rc" -eq 0 ] || fail "Log.txt that is a $what: exit code $rc"
      [ "$(cat "$work/log-$what.err")" = "Log.txt cannot be written ($why): the game runs without its log" ] ||
        fail "Log.txt that is a $what: standard error does not say so in one line"
    done
    # A reader that stays reads the whole log. The test holds the pipe open until the reader has it.
    rm -f "$folder/Log.txt"
    mkfifo "$folder/Log.txt"
    exec 7<>"$folder/Log.txt" 8<"$folder/Log.txt"
    cat <&8 >"$work/log-read" 7>&- 8<&- &
    reader_pid=$!
    exec 8<&-
    run log-read SDL_VIDEODRIVER=dummy 7>&-
    exec 7>&-
    wait "$reader_pid" || true
    reader_pid=
    [ "$rc" -eq 0 ] || fail "Log.txt a pipe that is read: exit code $rc"
    [ "$(lines "$work/log-read.err")" -eq 0 ] || fail "Log.txt a pipe that is read: the game printed to standard error"
    grep -q '^kit: started' "$work/log-read" || fail "the pipe's reader did not get the start"
    tail -n 1 "$work/log-read" | grep -q '^kit: ended' || fail "the pipe's reader did not get the end"
    # A reader that goes while the game writes ends the log, not the game: the pipe is held full,
    # so that the game's writes wait, until the game has it open; then its only reader goes.
    rm -f "$folder/Log.txt"
    mkfifo "$folder/Log.txt"
    exec 7<>"$folder/Log.txt"
    dd if=/dev/zero of="$folder/Log.txt" bs=4096 count=1024 oflag=nonblock 2>/dev/null || true
    (cd "$folder" && exec env "${base_env[@]}" SDL_VIDEODRIVER=dummy "$game") >/dev/null 2>"$work/log-gone.err" 7>&- &
    first_pid=$!
    opened=
    for _ in $(seq 300); do
      for fd in /proc/"$first_pid"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" != "$folder/Log.txt" ] || opened=yes
      done
      [ -z "$opened" ] || break
      kill -0 "$first_pid" 2>/dev/null || fail "the game ended before it opened its log"
      sleep 0.1
    done
    [ -n "$opened" ] || fail "the game did not open its log within 30 s"
    exec 7>&-
    rc=0
    wait "$first_pid" || rc=$?
    first_pid=
    [ "$rc" -eq 0 ] || fail "the game ended with exit code $rc when the reader of its log went"
    [ "$(lines "$work/log-gone.err")" -eq 0 ] || fail "the game printed to standard error when the reader of its log went"
    ;;
  no_font)
    # A machine without the font: every file under the fonts' folder is not there, for the game and
    # for fontconfig, which it asks last. The log says the font was not found, never that one could
    # not be opened, and the game runs its frames without text. A font that is there but cannot be
    # read is told with why, apart from one that is missing.
    [ -f "$shim" ] || fail "no shim given"
    fonts=(QUORVANE_OPEN_UNDER=/usr/share/fonts/ SDL_VIDEODRIVER=dummy)
    run not_installed "${shim_env[@]}" QUORVANE_OPEN_ERROR=ENOENT "${fonts[@]}"
    [ "$rc" -eq 0 ] || fail "no font: exit code $rc"
    grep -qxF "text: no IPAGothic font found; text draws nothing" "$folder/Log.txt" ||
      fail "no font: Log.txt does not say no font was found"
    ! grep -q '^text: cannot\|could not be opened' "$folder/Log.txt" ||
      fail "no font: a font that is not there was logged as one that cannot be opened"
    tail -n 1 "$folder/Log.txt" | grep -q '^kit: ended' || fail "no font: the game did not run its frames"
    font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
    if [ -f "$font" ]; then
      run unreadable "${shim_env[@]}" QUORVANE_OPEN_ERROR=EACCES "${fonts[@]}"
      [ "$rc" -eq 0 ] || fail "an unreadable font: exit code $rc"
      grep -qxF "text: cannot open font $font: Permission denied" "$folder/Log.txt" ||
        fail "an unreadable font: Log.txt does not say why $font could not be opened"
      grep -qxF "text: no IPAGothic font could be opened; text draws nothing" "$folder/Log.txt" ||
        fail "an unreadable font: Log.txt does not say no font could be opened"
    fi
    ;;
  refusing_system)
    # A system that refuses what the safe write asks of it, put in front of the real program: a file
    # system that will not set a file's mode, a kernel or a filter of its calls that does not know
    # renameat2 (ENOSYS), a file system that cannot refuse to replace (EINVAL). A short save at
    # start is still kept aside under a name of its own and replaced whole by the defaults.
    [ -f "$shim" ] || fail "no shim given"
    # The new save goes on with the mode it was made with, its owner's alone, and the log says
    # which it could not keep; it is not written in place for that.
    rm -f "$folder"/savedata.dat*
    printf short >"$folder/savedata.dat"
    chmod 640 "$folder/savedata.dat"
    run chmod "${shim_env[@]}" QUORVANE_FCHMOD_ERROR=EPERM SDL_VIDEODRIVER=dummy
    [ "$rc" -eq 0 ] || fail "chmod refused: exit code $rc"
    grep -qxF "save: savedata.dat written with permissions 600, since it could not keep the 640 of the file it replaces (Operation not permitted)" \
      "$folder/Log.txt" || fail "chmod refused: Log.txt does not say the mode was not kept"
    ! grep -q 'in place' "$folder/Log.txt" || fail "chmod refused: the save was written in place"
    [ "$(stat -c '%s %a' "$folder/savedata.dat")" = "368 600" ] || fail "chmod refused: no new save of the defaults, mode 600"
    [ "$(cat "$folder/savedata.dat.bad")" = short ] || fail "chmod refused: the short save was not kept"
    for error in ENOSYS EINVAL; do
      rm -f "$folder"/savedata.dat*
      for kept in savedata.dat.bad savedata.dat.bad.2; do
        printf '%s' "$error $kept" >"$folder/savedata.dat"
        run "rename-$error" "${shim_env[@]}" QUORVANE_RENAMEAT2_ERROR=$error SDL_VIDEODRIVER=dummy
        [ "$rc" -eq 0 ] || fail "renameat2 $error: exit code $rc"
        grep -qxF "save: savedata.dat holds $((${#error} + 1 + ${#kept})) of the record's 368 bytes: kept as $kept, running on the defaults" \
          "$folder/Log.txt" || fail "renameat2 $error: Log.txt does not say the short save was kept as $kept"
        [ "$(cat "$folder/$kept")" = "$error $kept" ] || fail "renameat2 $error: $kept does not hold the short save"
        [ "$(stat -c %s "$folder/savedata.dat")" -eq 368 ] || fail "renameat2 $error: no save of the defaults in its place"
      done
      [ "$(cat "$folder/savedata.dat.bad")" = "$error savedata.dat.bad" ] || fail "renameat2 $error: the first kept copy was written over"
    done
    ;;
  handed_lock)
    # What ./play does: it takes the folder's lock and keeps it, on descriptor 9, while it becomes
    # the game, which takes that descriptor over, so no other start comes between.
    lock=$folder/Quorvane.lock
    exec 9<>"$lock"
    flock -n 9 || fail "the lock was not free to begin with"
    run handed SDL_VIDEODRIVER=dummy
    exec 9>&-
    [ "$rc" -eq 0 ] || fail "a game handed the lock held for it exits with $rc"
    [ "$(lines "$work/handed.err")" -eq 0 ] || fail "a game handed its lock printed to standard error"
    tail -n 1 "$folder/Log.txt" | grep -q '^kit: ended' || fail "the game handed its lock did not run its frames"
    # Meanwhile, with only the game holding the lock (./play is gone into it), it keeps every other
    # copy out, and lets go when it ends. The second copies have no runtime directory, so the
    # folder's lock alone decides.
    keeps_others_out() {
      ! flock -n "$lock" true || fail "$1: the lock was free while the game handed it ran"
      expect_second_refused "$1" -u XDG_RUNTIME_DIR
      stop_first_copy
      flock -n "$lock" true || fail "$1: the lock outlived the game handed it"
    }
    exec 9<>"$lock"
    flock -n 9 || fail "the lock outlived the game"
    start_first_copy
    exec 9>&-
    keeps_others_out second
    # A descriptor handed on without the lock held is no lock of its own: two copies handed the same
    # one are one copy too many.
    exec 9<>"$lock"
    start_first_copy
    expect_second_refused second_handed_the_same -u XDG_RUNTIME_DIR
    exec 9>&-
    stop_first_copy
    # A starting program may hand the lock on at any number its limit allows, here one above 1023:
    # the game takes it over all the same, and keeps others out until it ends.
    if [ "$(ulimit -Sn)" != unlimited ] && [ "$(ulimit -Sn)" -le 1500 ]; then
      ulimit -Sn 1501 2>/dev/null || fail "the descriptor limit cannot be raised to hand the lock on descriptor 1500"
    fi
    exec 1500<>"$lock"
    flock -n 1500 || fail "the lock was not free before it was handed on descriptor 1500"
    start_first_copy
    exec 1500>&-
    keeps_others_out second_after_1500
    ;;
  unusable_lock)
    # A lock that cannot be had at all refuses nobody, says why in Log.txt, and neither lock is ever
    # reached through a link: one to nowhere must not make its target, one to a lock another program
    # holds must not refuse the game. Each kind in the place of both the folder's lock and the
    # per-user one.
    : >"$work/held"
    exec 8<>"$work/held"
    flock -n 8 || fail "could not hold the link's target"
    for kind in dangling_link held_link folder; do
      for place in "$folder" "$work/run"; do
        rm -rf "$place/Quorvane.lock"
        case $kind in
          dangling_link) ln -s "$place/nowhere" "$place/Quorvane.lock" ;;
          held_link) ln -s "$work/held" "$place/Quorvane.lock" ;;
          folder) mkdir "$place/Quorvane.lock" ;;
        esac
      done
      run "$kind" SDL_VIDEODRIVER=dummy 8>&-
      [ "$rc" -eq 0 ] || fail "$kind: exit code $rc"
      [ "$(lines "$work/$kind.err")" -eq 0 ] || fail "$kind: the game printed to standard error"
      # rm alone does not remove a folder: the line says what does.
      case $kind in
        *link) why="it is a link" remedy= ;;
        folder) why="it is a folder" remedy=": remove it with rmdir (rm -r if it is not empty)" ;;
      esac
      for lock in Quorvane.lock "$work/run/Quorvane.lock"; do
        grep -qxF "kit: cannot lock $lock ($why); a second copy would not be kept out$remedy" "$folder/Log.txt" ||
          fail "$kind: Log.txt does not say why $lock could not be had"
      done
      for place in "$folder" "$work/run"; do
        [ ! -e "$place/nowhere" ] || fail "$kind: the game made the target of $place/Quorvane.lock"
      done
    done
    exec 8>&-
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok: $case_name"

# shellcheck shell=bash
# What the user who runs ./play, ./test or tools/install-deps.sh may do: become root, and write
# what is in their folders. Sourced by those scripts, with bash.

# How this user runs a command as root: "root" (is root), "sudo" (sudo lets them: it asks for
# the password now, while the terminal is ours) or "su" (sudo is not installed or refuses them:
# `su -` asks for root's password). Sets root_way, and root_why to why sudo cannot be used.
choose_root_way() {
  root_why=
  if [ "$(id -u)" -eq 0 ]; then
    root_way=root
  elif ! command -v sudo >/dev/null 2>&1; then
    root_way=su root_why="sudo is not installed"
  elif sudo -v; then
    root_way=sudo
  else
    root_way=su root_why="sudo refused"
  fi
}

# The line to paste that runs the shell command $1 as root in the way chosen. `su -` gives root's
# own PATH, which dpkg needs, and its own folder: paths in the command are absolute.
root_line() {
  case $root_way in
    root) printf '%s\n' "$1" ;;
    sudo) printf 'sudo %s\n' "$1" ;;
    su) printf "su - -c '%s'\n" "${1//\'/\'\\\'\'}" ;;
  esac
}

# Stops with one line when the folder $1 holds a file that belongs to another user and that this
# user cannot write (what a root shell leaves behind), naming the folder and the line that gives
# it back. The rest of the arguments are find tests for files to leave out. The user's own files
# never count, however they are set, nor a file gone under the check (another ./play's build makes
# and removes its own): -links reads the file's status first, and a file without one matches
# nothing.
stop_unless_yours() {
  local folder=$1
  shift
  [ -e "$folder" ] || return 0
  [ -n "$(find "$folder" "$@" -links +0 ! -user "$EUID" ! -writable -print -quit 2>/dev/null)" ] || return 0
  choose_root_way
  echo "$folder holds files you cannot write; give them back with:  $(root_line "chown -R $(printf %q "$(id -un)") $(printf %q "$folder")")" >&2
  exit 1
}

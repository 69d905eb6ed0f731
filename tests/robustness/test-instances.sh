#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under Xvfb and openbox, two instances sharing one folder and one settings file,
# and instances killed (SIGKILL) at random moments, writing included. The settings file must always
# hold one complete version (the one before, or one that an instance wrote), with the lines that
# are not the program's kept; of instances that exit normally one after the other, the last wins.
#   test-instances.sh <path-to-brimsol> [kill rounds, default 40]
# BRIMSOL_KILL_SEED repeats the random kill moments of a run; the seed is printed first.
set -euo pipefail

program=$(readlink -f "$1")
rounds=${2:-40}
seed=${BRIMSOL_KILL_SEED:-$(date +%s)}
RANDOM=$seed
echo "kill moments: seed $seed (BRIMSOL_KILL_SEED=$seed repeats them)"

# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../../scripts/x-session.sh"
work=$(mktemp -d)
cleanup() {
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT

# A display and a window manager of our own (keyboard focus, Alt+F4).
start_x_session "$work" 1024x768 --window-manager

folder=$work/app
mkdir -p "$folder"
cp "$program" "$folder/brimsol"
ini=$folder/brimsol.ini

# The settings file with the program's key set to $1 among lines that must survive every write.
settings() {
  printf '; written by hand\r\n[Keep]\r\nName = a value\r\n[Setting]\r\nbChinese=%s\r\nOther=x\r\n' "$1"
}

# Whether instance $1 shows its main window, or has ended (then start fails).
main_window_or_end() {
  xdotool search --all --onlyvisible --pid "$1" --name '^Brimsol 2024$' >/dev/null 2>&1 || ! kill -0 "$1" 2>/dev/null
}

# Starts an instance and sets $started to its process id once its main window is up.
start() {
  "$folder/brimsol" >/dev/null 2>>"$work/stderr" &
  local pid=$!
  wait_until 200 main_window_or_end "$pid" || fail "main window of instance $pid did not appear"
  kill -0 "$pid" 2>/dev/null || fail "instance ended at start: $(cat "$work/stderr")"
  started=$pid
}

# The number of windows instance $1 shows: its main window, and a menu while one is open.
windows() {
  xdotool search --all --onlyvisible --pid "$1" --class . 2>/dev/null | wc -l
}
shows_windows() { (($(windows "$1") == $2)); }

# Waits until instance $1 shows $2 windows.
await_windows() {
  wait_until 100 shows_windows "$1" "$2" || fail "instance $1 shows $(windows "$1") windows, expected $2"
}

# Opens a menu of instance $1 with the access key $2 and picks its item with the key $3.
menu() {
  local win
  win=$(xdotool search --all --onlyvisible --pid "$1" --name '^Brimsol 2024$' | head -n1)
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  await_windows "$1" 1
  xdotool key --clearmodifiers "$2"
  await_windows "$1" 2
  xdotool key --clearmodifiers "$3"
}

english() {
  menu "$1" alt+s e
  await_windows "$1" 1
}
chinese() {
  menu "$1" alt+s c
  await_windows "$1" 1
}
exit_by_menu() { menu "$1" alt+f e; }
exit_by_close_box() {
  local win
  win=$(xdotool search --all --onlyvisible --pid "$1" --name '^Brimsol 2024$' | head -n1)
  xdotool windowactivate --sync "$win" key --clearmodifiers alt+F4 >/dev/null 2>&1
}

# Waits for instance $1 to end by itself; it must end with exit code 0.
ended() {
  local status=0
  timeout 30 tail --pid="$1" -f /dev/null || fail "instance $1 did not end"
  wait "$1" || status=$?
  ((status == 0)) || fail "instance $1 ended with exit code $status: $(cat "$work/stderr")"
}

expect_flag() {
  [[ $(cat "$ini") == "$(settings "$1")" ]] || fail "$2: settings file is [$(cat -A "$ini")], expected bChinese=$1"
}

echo "--- two instances, one after the other: the last to exit wins"
settings 1 >"$ini"
start; a=$started
start; b=$started
english "$a"
exit_by_menu "$a"
ended "$a"
expect_flag 0 "first instance exited"
exit_by_close_box "$b"
ended "$b"
expect_flag 1 "second instance exited last"

start; a=$started # reads 1
start; b=$started
english "$b"
exit_by_close_box "$a"
ended "$a"
exit_by_menu "$b"
ended "$b"
expect_flag 0 "the English instance exited last"

echo "--- two instances ending at the same moment"
for round in 1 2 3; do
  start; a=$started # reads 0
  start; b=$started
  chinese "$b"
  kill -TERM "$a" "$b"
  ended "$a"
  ended "$b"
  content=$(cat "$ini")
  [[ $content == "$(settings 0)" || $content == "$(settings 1)" ]] || fail "round $round: [$(cat -A "$ini")]"
  settings 0 >"$ini"
done

echo "--- instances killed at random moments"
# "2" reads as Chinese and is written back as "1": every complete write is visible.
before=$(settings 2)
after=$(settings 1)
kept=0 written=0
for round in $(seq "$rounds"); do
  printf '%s' "$before" >"$ini"
  "$folder/brimsol" >/dev/null 2>>"$work/stderr" &
  pid=$!
  if ((RANDOM % 2)); then
    # Anywhere in the start-up or the running program.
    sleep "0.$(printf '%03d' $((RANDOM % 600)))"
  else
    # During the shutdown, while the settings file is written: SIGTERM once the program is up
    # (its handler in place and its window shown).
    wait_for_signal_handler "$pid" 15 || true
    wait_until 100 main_window_or_end "$pid" || true
    kill -TERM "$pid" 2>/dev/null || true
    sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  content=$(cat "$ini" 2>/dev/null || echo "(missing)")
  if [[ $content == "$before" ]]; then
    kept=$((kept + 1))
  elif [[ $content == "$after" ]]; then
    written=$((written + 1))
  else
    fail "round $round: settings file damaged: [$(cat -A "$ini" 2>&1)]"
  fi
done
leftovers=$(find "$folder" -mindepth 1 ! -name brimsol ! -name brimsol.ini | wc -l)
echo "$rounds kills: $kept left the file as it was, $written after a complete write, $leftovers stray files"

# A normal run afterwards still reads and writes the file, and removes what the kills left of
# temporary files once it is a minute old (one planted, so there is always one).
printf '%s' "$before" >"$ini"
printf 'half a vers' >"$folder/.brimsol.ini.AbCdEfGh.tmp"
find "$folder" -name '.brimsol.ini.*.tmp' -exec touch -d '2 minutes ago' {} +
start; a=$started
exit_by_menu "$a"
ended "$a"
[[ $(cat "$ini") == "$after" ]] || fail "normal run after the kills: [$(cat -A "$ini")]"
leftovers=$(find "$folder" -mindepth 1 ! -name brimsol ! -name brimsol.ini)
[[ -z $leftovers ]] || fail "temporary files left after the next write: $leftovers"
echo "two instances and kills: settings file never damaged"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Signals that come early, and a standard error nobody reads, for the real program under Xvfb.
# - SIGTERM, SIGINT or SIGHUP while the program is still connecting to the display (the display
#   server is stopped, so the toolkit cannot start yet): once the display answers, the program
#   ends with exit code 0 and has written its settings file, as at any other exit.
# - SIGHUP and SIGINT that the parent left ignored (nohup, a job a shell starts in the background)
#   stay ignored: they do not end the program, and SIGTERM still ends it the usual way.
# - Its standard error is a pipe whose reader has gone, and the settings file cannot be written:
#   the "Unable to write" line meets the broken pipe, and the program still ends with exit code 0.
#   test-early-signals.sh <path-to-brimsol>
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../../scripts/x-session.sh"
work=$(mktemp -d)
xvfb=""
cleanup() {
  [[ -n $xvfb ]] && kill -CONT "$xvfb" 2>/dev/null
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT

start_x_session "$work" 800x600
xvfb=${x_session_pids[0]}
folder=$work/app
mkdir -p "$folder"
cp "$program" "$folder/brimsol"
ini=$folder/brimsol.ini
first_run=$'[Setting]\nbChinese=1'

# Waits for process $1 to end and sets `status` to its exit code (128 + n after signal n).
ended() {
  timeout 30 tail --pid="$1" -f /dev/null || fail "$2: the program did not end"
  status=0
  wait "$1" || status=$?
}

for signal in TERM INT HUP; do
  step "SIG$signal before the display answers"
  rm -f "$ini"
  kill -STOP "$xvfb"
  # A shell without job control starts a background job with SIGINT ignored, which the program
  # keeps; the default is put back, as for a program started from a terminal.
  env --default-signal=INT "$folder/brimsol" >/dev/null 2>"$work/stderr" &
  pid=$!
  wait_for_signal_handler "$pid" 15 || echo "the program does not catch SIGTERM yet; sending SIG$signal all the same"
  kill "-$signal" "$pid"
  kill -CONT "$xvfb"
  ended "$pid" "SIG$signal"
  ((status == 0)) || fail "SIG$signal at start: exit code $status: $(cat "$work/stderr")"
  [[ $(cat "$ini" 2>/dev/null) == "$first_run" ]] || fail "SIG$signal at start: settings file [$(cat -A "$ini" 2>&1)]"
done

step "SIGHUP and SIGINT left ignored by the parent"
rm -f "$ini"
(
  trap '' HUP INT
  exec "$folder/brimsol"
) >/dev/null 2>"$work/stderr" &
pid=$!
wait_for_main_window "$pid" /dev/null || fail "$main_window_failure"
for signal in HUP INT; do
  number=$(kill -l "$signal")
  ignores_signal "$pid" "$number" || fail "SIG$signal, ignored by the parent, is no longer ignored"
  # An ignored signal is dropped as it is sent, so the program has not ended when kill returns.
  kill "-$signal" "$pid"
  kill -0 "$pid" 2>/dev/null || fail "SIG$signal, ignored by the parent, ended the program"
done
kill -TERM "$pid"
ended "$pid" "SIGTERM after the ignored ones"
((status == 0)) || fail "SIGTERM after the ignored ones: exit code $status: $(cat "$work/stderr")"
[[ $(cat "$ini" 2>/dev/null) == "$first_run" ]] || fail "SIGTERM after the ignored ones: settings file [$(cat -A "$ini" 2>&1)]"

step "the failure report meets a broken pipe"
rm -f "$ini"
mkdir "$ini" # no file can be written there
mkfifo "$work/errors"
exec 4<>"$work/errors" # holds the pipe open until the program has it
"$folder/brimsol" >/dev/null 2>"$work/errors" 4<&- &
pid=$!
wait_for_main_window "$pid" /dev/null || fail "$main_window_failure"
exec 4<&- # the only reader goes: a write to the program's standard error now breaks the pipe
kill -TERM "$pid"
ended "$pid" "broken pipe"
((status == 0)) || fail "the report on a broken pipe: exit code $status"
[[ -d $ini ]] || fail "the settings path changed"
echo "early signals, signals left ignored and a broken pipe: exit code 0, settings stored"

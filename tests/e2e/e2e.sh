#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end tests of the real program under Xvfb and openbox, driven with xdotool:
#   e2e.sh <path-to-brimsol>
# Each case copies the program into a temporary folder, so its settings file lands there.
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../../scripts/x-session.sh"
root=$(mktemp -d)
cleanup() {
    if [[ -n ${app:-} ]]; then kill "$app" 2>/dev/null || true; fi
    stop_x_session
    chmod -R u+w "$root" 2>/dev/null || true # the shut folder
    rm -rf "$root"
}
trap cleanup EXIT

start_x_session "$root" 1280x800 --window-manager

# Starts a copy of the program in folder $1 (further arguments passed on), through the command
# in the array launcher when one is set; sets $app (what was started), $pid (the program itself)
# and $win.
launcher=()
start() {
    local dir=$1; shift
    mkdir -p "$dir"
    cp "$program" "$dir/brimsol"
    "${launcher[@]}" "$dir/brimsol" "$@" 2> "$dir/stderr" &
    app=$!
    pid=$app
    wait_for_main_window "$app" "$dir/stderr" || fail "$main_window_failure"
    ((${#launcher[@]} == 0)) || pid=$(pgrep -P "$app" -x brimsol)
    activate
}

# Activates the main window $win, with the pointer out of its way.
activate() {
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    wait_until 100 window_is_active "$win" || fail "the main window did not become active"
    xdotool mousemove 0 0
}

# Waits for the program to end and checks its exit code is 0.
finished() {
    local code=0
    timeout 20 tail --pid="$app" -f /dev/null || fail "program did not end"
    wait "$app" || code=$?
    [[ $code -eq 0 ]] || fail "exit code $code"
}

# Replaces the focused field's text.
type_field() { keys ctrl+a; xdotool type --delay 20 "$1"; }

# The focused field's text, through the clipboard. The clipboard holds a mark of xclip's until
# the program takes it over with the copied text.
field_text() {
    local mark="(nothing copied)" text
    printf '%s' "$mark" | xclip -selection clipboard -i
    keys ctrl+a ctrl+c
    for _ in $(seq 100); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [[ $text != "$mark" ]] && break
        sleep 0.05
    done
    printf '%s\n' "$text"
}

# The right-hand column of buttons, which shows the caption set in force.
buttons_shot() { import -window "$win" -crop 500x300+420+60 +repage "$1"; }

# The menu bar, which -reverse would mirror.
menubar_shot() { import -window "$win" -crop 400x22+0+0 +repage "$1"; }

same_picture() { [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) == 0 ]]; }

# shot_once <shot> <file> same|different <picture>: takes the shot (buttons_shot, menubar_shot)
# into <file> as soon as it is the same as, or differs from, <picture>, trying for up to 5 s
# while the program redraws; the caller's own comparison reports a shot that never came.
shot_once() {
    local shot=$1 file=$2 want=$3 picture=$4
    for _ in $(seq 50); do
        "$shot" "$file"
        if same_picture "$picture" "$file"; then [[ $want == same ]] && return; else [[ $want == different ]] && return; fi
        sleep 0.1
    done
}

# Takes the shot into <file> once two shots in a row are the same: the window is drawn.
steady_shot() {
    local shot=$1 file=$2 next=${2%.png}-next.png
    "$shot" "$file"
    for _ in $(seq 50); do
        "$shot" "$next"
        same_picture "$file" "$next" && break
        mv "$next" "$file"
    done
    rm -f "$next"
}

step "type, compute, switch to English, close through the window manager"
start "$root/run"
steady_shot buttons_shot "$root/chinese.png"
steady_shot menubar_shot "$root/menubar.png"
type_field 0; keys Tab; type_field 1; keys Tab; type_field 0; keys Tab; type_field 3
keys Tab Tab Tab space            # EditT, BtnSample, BtnComputeFullTime
keys shift+Tab shift+Tab          # back to EditT
[[ $(field_text) == 0.333333333333333 ]] || fail "T shows '$(field_text)'"
keys alt+s e
shot_once buttons_shot "$root/english.png" different "$root/chinese.png"
steady_shot buttons_shot "$root/english.png"
same_picture "$root/chinese.png" "$root/english.png" && fail "captions did not change"
keys alt+F4
finished
grep -q '^bChinese=0' "$root/run/brimsol.ini" || fail "settings file: $(cat "$root/run/brimsol.ini" 2>&1)"

step "the next start shows the English captions"
start "$root/run"
shot_once buttons_shot "$root/english-again.png" same "$root/english.png"
same_picture "$root/english.png" "$root/english-again.png" || fail "English captions not restored"
step "File > Exit ends the program the same way"
keys alt+f e
finished
grep -q '^bChinese=0' "$root/run/brimsol.ini" || fail "settings file after Exit"

step "Ctrl+C in a message box puts its caption, text and button on the desktop's clipboard"
start "$root/copy"
type_field abc
keys Tab Tab Tab Tab Tab Tab Return # from V0 to BtnComputeFullTime: the conversion message
main_window_inactive() { ! window_is_active "$win"; }
wait_until 50 main_window_inactive || fail "no message box took the focus"
mark="(nothing copied)"
printf '%s' "$mark" | xclip -selection clipboard -i
keys ctrl+c
for _ in $(seq 100); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ $copied != "$mark" ]] && break
    sleep 0.05
done
dashes=---------------------------
expected=$(printf '%s\n' "$dashes" "Brimsol 2024" "$dashes" "'abc' is not a valid floating point value." "$dashes" "OK   " "$dashes")
[[ $copied == "$expected" ]] || fail "the message box copied: $copied"
keys Return
kill -TERM "$app"
finished

step "SIGTERM writes the settings file and exits with 0"
start "$root/term"
keys alt+s e
shot_once buttons_shot "$root/term.png" same "$root/english.png"
kill -TERM "$app"
finished
grep -q '^bChinese=0' "$root/term/brimsol.ini" || fail "settings file after SIGTERM"

# Waits until a visible window's title ends with $1.
wait_window() { wait_for_window "$1\$" || fail "no window named ...$1"; }

# Opens a menu with the access key $1 and waits until it shows, so the next key reaches the
# menu even when the program is slow (traced, or on a busy machine).
menu_shown() { (($(xdotool search --all --onlyvisible --pid "$pid" --class . 2>/dev/null | wc -l) > 1)); }
open_menu() {
    for _ in 1 2 3; do
        keys "$1"
        wait_until 40 menu_shown && return
    done
    fail "the menu of $1 did not open"
}

# The settings file is replaced by a rename onto it; strace counts them where tracing is allowed.
can_trace=true
strace -qq -o /dev/null true 2>/dev/null || { can_trace=false; echo "note: no tracing here, writes not counted"; }
for dialog in "a About" "p Code"; do
    read -r key title <<< "$dialog"
    step "one SIGTERM while the window ...$title is up ends the program; the settings are written once"
    # The leak checker cannot run under a tracer; the other cases check for leaks.
    if $can_trace; then
        launcher=(env "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0"
                  strace -f -qq -e "trace=rename,renameat,renameat2" -o "$root/modal-$key/trace")
    fi
    mkdir -p "$root/modal-$key"
    start "$root/modal-$key"
    launcher=()
    keys alt+s e
    # The Set menu has closed once the captions change; the next access key goes to the menu bar.
    shot_once buttons_shot "$root/modal-$key.png" same "$root/english.png"
    open_menu alt+h
    keys "$key"
    wait_window "$title"
    kill -TERM "$pid"
    finished
    grep -q '^bChinese=0' "$root/modal-$key/brimsol.ini" || fail "settings file after SIGTERM in a modal window"
    if $can_trace; then
        writes=$(grep -c '"brimsol.ini") = 0' "$root/modal-$key/trace" || true)
        [[ $writes == 1 ]] || fail "settings file written $writes times: $(cat "$root/modal-$key/trace")"
    fi
done

step "the X server ends under the program: the setting is written before it ends"
# On a display of its own, which this case ends.
lost_display() {
    local dir=$root/lost-display code=0
    mkdir -p "$dir"
    cp "$program" "$dir/brimsol"
    x_session_pids=() # the main display's stay with the caller
    start_x_session "$dir" 800x600
    trap stop_x_session EXIT
    "$dir/brimsol" 2> "$dir/stderr" &
    local app=$!
    wait_for_main_window "$app" "$dir/stderr" || fail "$main_window_failure"
    # Ended as a session's server is, so it takes its display's lock with it: a lock left behind
    # by a killed server can be taken by two servers starting at once elsewhere in the suite.
    kill -TERM "${x_session_pids[0]}"
    timeout 20 tail --pid="$app" -f /dev/null || fail "program did not end after the X server went"
    wait "$app" || code=$?
    [[ $code -eq 1 ]] || fail "exit code $code after the X server went: $(cat "$dir/stderr")"
    grep -q '^bChinese=1' "$dir/brimsol.ini" || fail "settings not written when the X server went"
}
(lost_display)

step "every argument is ignored, Qt's own options too; the platform comes from QT_QPA_PLATFORM"
# start() finds the window on this display under its own title, so neither -platform nor
# -qwindowtitle took effect.
start "$root/args" -qwindowtitle Foo -reverse -platform offscreen --unknown-option some-file
shot_once menubar_shot "$root/menubar-args.png" same "$root/menubar.png"
same_picture "$root/menubar.png" "$root/menubar-args.png" || fail "the menu bar changed with -reverse"
kill -TERM "$app" # SIGINT would not do: this script's background jobs start with it ignored
finished
mkdir -p "$root/offscreen" && cp "$program" "$root/offscreen/brimsol"
QT_QPA_PLATFORM=offscreen "$root/offscreen/brimsol" &
app=$!
wait_for_signal_handler "$app" 1 || fail "no handler for SIGHUP"
kill -HUP "$app"
finished
grep -q '^bChinese=1' "$root/offscreen/brimsol.ini" || fail "settings file after SIGHUP"

step "a 2 GiB settings file (sparse) is neither read nor rewritten"
mkdir -p "$root/huge"
printf '[Setting]\nbChinese=0\n' > "$root/huge/brimsol.ini"
truncate -s 2G "$root/huge/brimsol.ini"
before=$(stat -c '%s %Y %b' "$root/huge/brimsol.ini")
start "$root/huge"
shot_once buttons_shot "$root/huge.png" same "$root/chinese.png"
same_picture "$root/chinese.png" "$root/huge.png" || fail "a huge settings file was read"
kill -TERM "$app"
finished
[[ $(stat -c '%s %Y %b' "$root/huge/brimsol.ini") == "$before" ]] || fail "the huge settings file was changed"
grep -q "Unable to write to $root/huge/brimsol.ini" "$root/huge/stderr" ||
    fail "no report of the refused write: $(cat "$root/huge/stderr")"
rm -r "$root/huge"

# The cases of a shut program folder run the program from a folder it may read but not write,
# as after a system install. As root every file is writable, so there they run it as nobody,
# with a home of nobody's; an ordinary user runs it as themselves.
chmod 755 "$root"
mkdir -p "$root/shut" "$root/home"
cp "$program" "$root/shut/brimsol"
chmod 755 "$root/shut/brimsol"
chmod 555 "$root/shut"
as_user=()
if ((EUID == 0)); then
    chown nobody:nogroup "$root/home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# The source tree may be closed to nobody (a private clone), so the leak checker's suppressions
# go along in a copy that nobody can read.
lsan_for_nobody=${LSAN_OPTIONS:-}
if [[ $lsan_for_nobody =~ suppressions=([^:]*) ]]; then
    install -m 644 "${BASH_REMATCH[1]}" "$root/lsan.supp"
    lsan_for_nobody=${lsan_for_nobody/"${BASH_REMATCH[1]}"/$root/lsan.supp}
fi
# Starts the program in $root/shut (as nobody when root) with the given environment settings;
# sets $app, $win.
start_in_shut_folder() {
    "${as_user[@]}" env "$@" LSAN_OPTIONS="$lsan_for_nobody" "$root/shut/brimsol" 2> "$root/shut.err" &
    app=$!
    wait_for_main_window "$app" "$root/shut.err" || fail "in a shut folder: $main_window_failure"
    activate
}

step "a shut program folder: the choice is kept in the user's configuration folder"
start_in_shut_folder -u XDG_CONFIG_HOME HOME="$root/home"
keys alt+s e
shot_once buttons_shot "$root/shut.png" same "$root/english.png"
kill -TERM "$app"
finished
grep -q '^bChinese=0' "$root/home/.config/brimsol/brimsol.ini" ||
    fail "per-user settings: $(cat "$root/home/.config/brimsol/brimsol.ini" 2>&1) $(cat "$root/shut.err")"
[[ $(stat -c %a "$root/home/.config/brimsol") == 700 ]] || fail "per-user folder is not private"
[[ ! -e $root/shut/brimsol.ini ]] || fail "settings file written beside the program"
start_in_shut_folder -u XDG_CONFIG_HOME HOME="$root/home"
shot_once buttons_shot "$root/english-per-user.png" same "$root/english.png"
same_picture "$root/english.png" "$root/english-per-user.png" || fail "per-user choice not read back"
kill -TERM "$app"
finished
start_in_shut_folder HOME="$root/home" XDG_CONFIG_HOME="$root/home/xdg"
kill -TERM "$app"
finished
grep -q '^bChinese=1' "$root/home/xdg/brimsol/brimsol.ini" || fail "XDG_CONFIG_HOME not honoured"

step "neither the program folder nor the user's folder can be written: reported, exit code 0"
start_in_shut_folder -u XDG_CONFIG_HOME HOME=/nonexistent
kill -TERM "$app"
finished
[[ ! -e $root/shut/brimsol.ini ]] || fail "settings file written into a read-only folder"
grep -q "Unable to write to /nonexistent/.config/brimsol/brimsol.ini" "$root/shut.err" ||
    fail "no report of the failed write: $(cat "$root/shut.err")"

step "without a display: one line of our own, naming what the platform lacks, and exit code 1"
no_display() { # <expected line> <environment…>
    local expected=$1 code=0
    shift
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$root" "$@" \
        "$root/offscreen/brimsol" 2> "$root/nodisplay" || code=$?
    [[ $code -eq 1 ]] || fail "exit code $code without a display ($*)"
    [[ $(cat "$root/nodisplay") == "$expected" ]] || fail "stderr ($*): $(cat "$root/nodisplay")"
}
no_display "brimsol: no display to open (DISPLAY is not set)" DISPLAY=
no_display "brimsol: cannot open the display :4321" DISPLAY=:4321
# Forced onto Wayland with no compositor running.
no_display "brimsol: no display to open (WAYLAND_DISPLAY is not set)" DISPLAY=:4321 QT_QPA_PLATFORM=wayland
no_display "brimsol: cannot open the Wayland display brimsol-none" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=brimsol-none

echo "all end-to-end cases passed"

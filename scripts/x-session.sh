# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# shellcheck disable=SC2034 # win, found_window and main_window_failure are set for the caller
# A display of one's own for the scripts that drive the real program; source it, then call
#   start_x_session <folder> <width>x<height> [--window-manager]
# Starts Xvfb on a free display number (written by Xvfb to <folder>/display), exports DISPLAY,
# and with --window-manager also starts openbox and waits until it handles windows. The process
# ids go into the array x_session_pids; the caller ends them with stop_x_session in its exit trap.
# wait_for_main_window then waits for the program's main window on that display, wait_for_window
# for any window by its title. The shared helpers of the test scripts follow: fail, step, keys,
# wait_until and the waits built on it.

x_session_pids=()

start_x_session() {
    local folder=$1 size=$2 wm=${3:-} attempt
    # Two servers starting at once may both take a display number whose lock a killed server
    # left behind, and then neither answers there; the display is tried before it is used, and
    # a server that does not answer is replaced by one on another number.
    for attempt in 1 2 3; do
        start_display_server "$folder" "$size" || return 1
        wait_until 50 display_answers "$DISPLAY" && break
        kill "${x_session_pids[-1]}" 2>/dev/null || true
        unset 'x_session_pids[-1]'
        ((attempt < 3)) || { echo "Xvfb on $DISPLAY does not answer" >&2; return 1; }
    done
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    if [[ $wm == --window-manager ]]; then
        # openbox announces itself on the root window before it handles map requests, and a
        # window mapped in between can end it; the command it runs once started marks the moment.
        local ready=$folder/window-manager-ready
        rm -f "$ready"
        openbox --startup "touch $(printf '%q' "$ready")" >/dev/null 2>&1 &
        x_session_pids+=($!)
        if ! wait_until 200 test -e "$ready"; then
            echo "openbox did not start" >&2
            return 1
        fi
    fi
}

# Starts Xvfb on a free display number, written by Xvfb to <folder>/display once it listens, and
# sets DISPLAY to it.
start_display_server() {
    local folder=$1 size=$2
    rm -f "$folder/display"
    exec 3> "$folder/display"
    # -noreset: by default the server resets when its last client leaves, and a program that
    # connects during the reset gets no display ("cannot open the display"); a script that runs
    # the program many times in a row meets that about once in a thousand runs.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    x_session_pids+=($!)
    wait_until 100 test -s "$folder/display" || true
    exec 3>&-
    [[ -s $folder/display ]] || { echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=":$(cat "$folder/display")"
}

# Whether the X server of display $1 takes a connection and answers a request.
display_answers() {
    xprop -root -display "$1" WM_NAME >/dev/null 2>&1
}

# Ends every process start_x_session started (and any the caller added to x_session_pids).
stop_x_session() {
    local pid
    for pid in "${x_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}

# Waits up to 10 s for a visible window whose title matches the pattern $1 and sets
# `found_window` to its id; returns 1 when none came.
wait_for_window() {
    found_window=""
    for _ in $(seq 100); do
        found_window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [[ -n $found_window ]] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s for the program's main window while the process `pid` runs, and sets `win` to
# its id. Returns 1 when the process ended first or no window came, with the reason in
# main_window_failure (the program's standard error was sent to `stderr_file`).
wait_for_main_window() {
    local pid=$1 stderr_file=$2
    win=""
    main_window_failure=""
    for _ in $(seq 200); do
        win=$(xdotool search --onlyvisible --name '^Brimsol 2024$' 2>/dev/null | head -n1 || true)
        [[ -n $win ]] && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            main_window_failure="program ended at start: $(cat "$stderr_file")"
            return 1
        fi
        sleep 0.1
    done
    main_window_failure="main window did not appear: $(xdotool search --name . getwindowname %@ 2>&1 | head)"
    return 1
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step() { echo "--- $*"; }

# Sends keys to the focused window. The program takes them in order with any later input, so
# nothing waits here; a check of what the keys did waits for that result.
keys() { xdotool key --clearmodifiers --delay 40 "$@"; }

# Runs the command (its arguments after the count) every 50 ms until it succeeds, at most
# `tries` times; returns 1 when it never did.
wait_until() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Whether process $1 has installed a handler for signal number $2 (its bit in SigCgt).
handles_signal() {
    local mask
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [[ -n $mask ]] && (((16#$mask >> ($2 - 1)) & 1))
}

# Whether process $1 ignores signal number $2 (its bit in SigIgn).
ignores_signal() {
    local mask
    mask=$(awk '/^SigIgn:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [[ -n $mask ]] && (((16#$mask >> ($2 - 1)) & 1))
}

# Waits up to 5 s until process $1 handles signal number $2, so that the signal sent next does
# not end it with the default action.
wait_for_signal_handler() { wait_until 100 handles_signal "$1" "$2"; }

# Whether window $1 is the active window.
window_is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

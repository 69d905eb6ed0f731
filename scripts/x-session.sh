# A display of one's own for the scripts that drive the real program; source it, then call
#   start_x_session <folder> <width>x<height> [--window-manager]
# Starts Xvfb on a free display number (written by Xvfb to <folder>/display), exports DISPLAY,
# and with --window-manager also starts openbox and waits until it handles windows. The process
# ids go into the array x_session_pids; the caller ends them with stop_x_session in its exit trap.
# wait_for_main_window then waits for the program's main window on that display, wait_for_window
# for any window by its title.

x_session_pids=()

start_x_session() {
    local folder=$1 size=$2 wm=${3:-}
    exec 3> "$folder/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    x_session_pids+=($!)
    for _ in $(seq 100); do [[ -s $folder/display ]] && break; sleep 0.05; done
    exec 3>&-
    [[ -s $folder/display ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$folder/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    if [[ $wm == --window-manager ]]; then
        openbox >/dev/null 2>&1 &
        x_session_pids+=($!)
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
            sleep 0.05
        done
        sleep 1 # openbox announces itself before it handles map requests
    fi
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

#!/usr/bin/env bash
# Takes the README's pictures under Xvfb and openbox: the main window in each caption set, its
# three menus open, the About box and the site-code window:
#   docs/screenshots/take-screenshots.sh <path-to-brimsol>
set -euo pipefail
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'kill "${x_session_pids[@]}" 2>/dev/null || true; rm -rf "$folder"' EXIT
start_x_session "$folder" 1280x800 --window-manager

app="" win=""
start() { # <language flag>
    printf '[Setting]\nbChinese=%s\n' "$1" > "$folder/brimsol.ini"
    cp "$program" "$folder/brimsol"
    "$folder/brimsol" 2>/dev/null &
    app=$!
    win=$(wait_for '^Brimsol 2024$')
    xdotool windowactivate --sync "$win"
    xdotool mousemove 0 0
    sleep 0.8
}
stop() { kill -TERM "$app"; wait "$app" || true; }
wait_for() { # <title pattern>; prints the window's id
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep . && return
        sleep 0.1
    done
    echo "no window '$1'" >&2
    return 1
}
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.6; }

# A window with its frame.
framed() { import -window "$1" -frame "$here/$2"; }

# The top-left part of the main window with an open drop-down, from the screen: the drop-down is
# a window of its own.
menu_shot() { # <access key> <file>
    keys "alt+$1"
    local x y
    x=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ { print $4 }')
    import -window root -crop "420x130+$x+$y" +repage "$here/$2"
    keys Escape
}

start 1
framed "$win" main-window-chinese.png
menu_shot f menu-file.png
menu_shot s menu-set.png
menu_shot h menu-help.png
keys alt+h a
framed "$(wait_for 'About$')" about-box.png
keys Return
keys alt+h p
framed "$(wait_for 'Visite with 2-Dims Code$')" site-code-window.png
keys Return
stop

start 0
framed "$win" main-window-english.png
stop

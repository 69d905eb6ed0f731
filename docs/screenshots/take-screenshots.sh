#!/usr/bin/env bash
# Takes the README's pictures under Xvfb and openbox: the main window in each caption set, its
# three menus open, the About box and the site-code window:
#   docs/screenshots/take-screenshots.sh <path-to-brimsol>
set -euo pipefail
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'stop_x_session; rm -rf "$folder"' EXIT
start_x_session "$folder" 1280x800 --window-manager

app="" win=""
start() { # <language flag>
    printf '[Setting]\nbChinese=%s\n' "$1" > "$folder/brimsol.ini"
    cp "$program" "$folder/brimsol"
    "$folder/brimsol" 2> "$folder/stderr" &
    app=$!
    wait_for_main_window "$app" "$folder/stderr" || { echo "$main_window_failure" >&2; exit 1; }
    xdotool windowactivate --sync "$win"
    xdotool mousemove 0 0
    sleep 0.8
}
stop() { kill -TERM "$app"; wait "$app" || true; }
# The id of the window whose title matches $1, once it is up.
window_named() {
    wait_for_window "$1" || { echo "no window '$1'" >&2; exit 1; }
    echo "$found_window"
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
framed "$(window_named 'About$')" about-box.png
keys Return
keys alt+h p
framed "$(window_named 'Visite with 2-Dims Code$')" site-code-window.png
keys Return
stop

start 0
framed "$win" main-window-english.png
stop

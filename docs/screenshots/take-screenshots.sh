#!/usr/bin/env bash
# Takes the README's pictures of the main window, one per caption set, under Xvfb and openbox:
#   docs/screenshots/take-screenshots.sh <path-to-brimsol>
set -euo pipefail
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'kill "${x_session_pids[@]}" 2>/dev/null || true; rm -rf "$folder"' EXIT
start_x_session "$folder" 1024x600 --window-manager

shoot() { # <flag> <file>
    printf '[Setting]\nbChinese=%s\n' "$1" > "$folder/brimsol.ini"
    cp "$program" "$folder/brimsol"
    "$folder/brimsol" 2>/dev/null &
    local app=$!
    local win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^Brimsol 2024$' 2>/dev/null | head -n1 || true)
        [[ -n $win ]] && break
        sleep 0.1
    done
    xdotool mousemove 0 0
    sleep 0.8
    import -window "$win" -frame "$here/$2"
    kill -TERM "$app"
    wait "$app" || true
}

shoot 1 main-window-chinese.png
shoot 0 main-window-english.png

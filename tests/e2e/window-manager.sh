#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The windows under a real window manager (openbox), or with none, watched from outside:
#   window-manager.sh <path-to-brimsol> [--no-window-manager]
# 1. The first place a user sees is the final one: the frames of the main window, the About box
#    and the site-code window are each mapped already centred on the screen, and none moves while
#    it is shown. The frames are the children of the root window (xev -root -event substructure):
#    the window manager's, or without one the windows themselves.
# 2. The two dialogs belong to the main window: dialog type, transient for it; minimised all the
#    same, the About box comes back with the main window (under the window manager only).
set -euo pipefail

program=$(readlink -f "$1")
window_manager=--window-manager
[[ ${2:-} == --no-window-manager ]] && window_manager=""
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../../scripts/x-session.sh"
root=$(mktemp -d)
cleanup() {
    stop_x_session
    rm -rf "$root"
}
trap cleanup EXIT

width=1280 height=800
start_x_session "$root" "${width}x$height" $window_manager
# Gives window $1 the keyboard: through the window manager, or directly without one.
take_keys() {
    if [[ -n $window_manager ]]; then
        xdotool windowactivate --sync "$1"
    else
        xdotool windowfocus --sync "$1"
    fi
}
xev -root -event substructure > "$root/events" 2>&1 &
watcher=$!
x_session_pids+=("$watcher")
# Whether xev has reported every event up to now: a window that xclip creates to hold a selection
# (never mapped, so left out below) must show up in its report.
creations=0
xev_caught_up() {
    printf x | xclip -selection secondary -i 2>/dev/null
    sleep 0.05
    (($(grep -c '^CreateNotify' "$root/events") > creations))
}
wait_until 50 xev_caught_up || fail "xev reports no events"

cp "$program" "$root/brimsol"
"$root/brimsol" 2> "$root/stderr" &
app=$!
x_session_pids+=("$app")
# Waits for a window whose title matches $1 and sets found_window.
dialog_up() { wait_for_window "$1" || fail "no window '$1': $(cat "$root/stderr")"; }
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
gone() { ! shown "$1"; }

# Each window stays up a while: that no frame moves in this time is what is tested.
watched=1.5
wait_for_main_window "$app" "$root/stderr" || fail "$main_window_failure"
main=$win
take_keys "$main"
sleep "$watched"
for dialog in 'a:About$' 'p:Visite with 2-Dims Code$'; do
    keys alt+h "${dialog%%:*}"
    dialog_up "${dialog#*:}"
    [[ -n $window_manager ]] || take_keys "$found_window"
    sleep "$watched"
    keys Return
    wait_until 100 gone "${dialog#*:}" || fail "window '${dialog#*:}' did not close"
done
creations=$(grep -c '^CreateNotify' "$root/events")
wait_until 50 xev_caught_up || fail "xev stopped reporting events"
kill "$watcher"

# One line per frame mapped: "map <window> <x> <y> <width> <height>", and one per later move of a
# mapped frame: "move <window> <x>,<y> -> <x>,<y>". Menus and other override-redirect windows are
# placed by the program itself and are left out.
awk 'BEGIN { RS = "" }
     / synthetic YES/ || / override YES/ { next }
     {
         if (!match($0, /event 0x[0-9a-f]+, window 0x[0-9a-f]+/)) next
         split(substr($0, RSTART, RLENGTH), ids, "window ")
         w = ids[2]
     }
     $1 == "ConfigureNotify" {
         match($0, /\([-0-9]+,[-0-9]+\), width [0-9]+, height [0-9]+/)
         geometry = substr($0, RSTART, RLENGTH)
         gsub(/[^-0-9]+/, " ", geometry)
         split(geometry, f, " ")
         pos[w] = f[1] "," f[2]; size[w] = f[3] " " f[4]
         if (mapped[w] && pos[w] != at[w]) { print "move " w " " at[w] " -> " pos[w]; at[w] = pos[w] }
     }
     $1 == "MapNotify" { mapped[w] = 1; at[w] = pos[w]; split(pos[w], p, ","); print "map " w " " p[1] " " p[2] " " size[w] }
     $1 == "UnmapNotify" { mapped[w] = 0 }' "$root/events" > "$root/frames"
cat "$root/frames"

[[ $(grep -c '^map ' "$root/frames") -eq 3 ]] || fail "expected three frames mapped"
! grep -q '^move ' "$root/frames" || fail "a frame moved after it was mapped"
while read -r _ window x y w h; do
    cx=$(( (width - w) / 2 )) cy=$(( (height - h) / 2 ))
    (( x == cx && y == cy )) || fail "frame $window mapped at $x,$y, centred is $cx,$cy"
done < <(grep '^map ' "$root/frames")
echo "every frame mapped centred and stayed in place"

take_keys "$main"
keys alt+h a
dialog_up 'About$'
about=$found_window
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "About box: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
[[ $(xprop -id "$about" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$main")" ]] ||
    fail "About box: $(xprop -id "$about" WM_TRANSIENT_FOR), main window $(printf '0x%x' "$main")"
if [[ -z $window_manager ]]; then
    take_keys "$about"
    keys Return
    wait_until 100 gone 'About$' || fail "About box did not close"
    kill -TERM "$app"
    wait "$app" || fail "exit code $?"
    echo "the dialogs are marked as the main window's"
    exit 0
fi
in_state() { [[ $(xprop -id "$1" WM_STATE | awk '/window state/ { print $3 }') == "$2" ]]; }
xdotool windowminimize "$about"
wait_until 100 in_state "$about" Iconic || fail "About box not minimised"
xdotool windowactivate "$main" 2>/dev/null || true
wait_until 100 in_state "$about" Normal || fail "About box did not come back with the main window"
wait_until 100 window_is_active "$about" || fail "About box not active after coming back"
keys Return
wait_until 100 gone 'About$' || fail "About box did not close"
kill -TERM "$app"
wait "$app" || fail "exit code $?"
echo "the dialogs belong to the main window"

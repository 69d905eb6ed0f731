#!/usr/bin/env bash
# The windows under a real window manager (openbox), watched from outside:
#   window-manager.sh <path-to-brimsol>
# 1. The first place a user sees is the final one: the frames of the main window, the About box
#    and the site-code window are each mapped already centred on the screen, and none moves while
#    it is shown. The frames are the window manager's children of the root window
#    (xev -root -event substructure).
# 2. The two dialogs belong to the main window: dialog type, transient for it; minimised all the
#    same, the About box comes back with the main window.
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"
root=$(mktemp -d)
cleanup() {
    stop_x_session
    rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

width=1280 height=800
start_x_session "$root" "${width}x$height" --window-manager
xev -root -event substructure > "$root/events" 2>&1 &
watcher=$!
x_session_pids+=($watcher)
sleep 0.3

cp "$program" "$root/brimsol"
"$root/brimsol" 2> "$root/stderr" &
app=$!
x_session_pids+=($app)
# Waits for a window whose title matches $1 and sets found_window.
dialog_up() { wait_for_window "$1" || fail "no window '$1': $(cat "$root/stderr")"; }
keys() { xdotool key --clearmodifiers --delay 40 "$@"; }

# Each window stays up longer than the program would wait for its frame before correcting it.
wait_for_main_window "$app" "$root/stderr" || fail "$main_window_failure"
main=$win
xdotool windowactivate --sync "$main"
sleep 1.5
for dialog in 'a:About$' 'p:Visite with 2-Dims Code$'; do
    keys alt+h "${dialog%%:*}"
    dialog_up "${dialog#*:}"
    sleep 1.5
    keys Return
    sleep 0.5
done
sleep 0.3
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

xdotool windowactivate --sync "$main"
keys alt+h a
dialog_up 'About$'
about=$found_window
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "About box: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
[[ $(xprop -id "$about" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$main")" ]] ||
    fail "About box: $(xprop -id "$about" WM_TRANSIENT_FOR), main window $(printf '0x%x' "$main")"
window_state() { xprop -id "$1" WM_STATE | awk '/window state/ { print $3 }'; }
xdotool windowminimize "$about"
for _ in $(seq 50); do [[ $(window_state "$about") == Iconic ]] && break; sleep 0.1; done
[[ $(window_state "$about") == Iconic ]] || fail "About box not minimised"
xdotool windowactivate "$main" 2>/dev/null || true
for _ in $(seq 50); do [[ $(window_state "$about") == Normal ]] && break; sleep 0.1; done
[[ $(window_state "$about") == Normal ]] || fail "About box did not come back with the main window"
for _ in $(seq 50); do [[ $(xdotool getactivewindow) == "$about" ]] && break; sleep 0.1; done
[[ $(xdotool getactivewindow) == "$about" ]] || fail "About box not active after coming back"
keys Return
for _ in $(seq 50); do xdotool search --onlyvisible --name 'About$' >/dev/null 2>&1 || break; sleep 0.1; done
! xdotool search --onlyvisible --name 'About$' >/dev/null 2>&1 || fail "About box did not close"
kill -TERM "$app"
wait "$app" || fail "exit code $?"
echo "the dialogs belong to the main window"

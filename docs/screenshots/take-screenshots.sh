#!/usr/bin/env bash
# Takes the pictures of every window under Xvfb and openbox: the main window in each caption set,
# also at desktop fonts of 8 and 24 points, its three menus open, the About box, the site-code
# window and the conversion message for a Latin, an Arabic, a Hebrew and a mixed field:
#   docs/screenshots/take-screenshots.sh <path-to-brimsol> [--scale <factor>] [--dark] [--into <folder>]
# Without options it writes the README's pictures into this folder. --scale runs the program on a
# screen scaled by <factor> (QT_SCALE_FACTOR, as a high-density desktop does), --dark with a dark
# palette from the qt6ct platform theme (its "darker" colour scheme); --into writes elsewhere.
# --dark needs the Debian package qt6ct, which scripts/install-deps.sh does not install (only the
# pictures use it): without it the toolkit would quietly draw in its light palette, and the
# pictures at other desktop fonts are left out.
# The site code of each site-code picture must read back as the web address (zbarimg).
set -euo pipefail
program=$(readlink -f "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
out=$here scale=1 dark=""
while (($#)); do
    case $1 in
        --scale) scale=$2; shift 2 ;;
        --dark) dark=1; shift ;;
        --into) mkdir -p "$2"; out=$(cd "$2" && pwd); shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
# Pixel sizes on the scaled screen.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# shellcheck source=scripts/x-session.sh
source "$here/../../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'stop_x_session; rm -rf "$folder"' EXIT
start_x_session "$folder" "$(px 1280)x$(px 800)" --window-manager

environment=(QT_SCALE_FACTOR="$scale")
if [[ -n $dark ]]; then
    [[ -f /usr/share/qt6ct/colors/darker.conf ]] || { echo "--dark needs qt6ct (apt-get install qt6ct)" >&2; exit 1; }
    mkdir -p "$folder/config/qt6ct"
    # The toolkit's own default font (qt6ct would use 12 points), so only the colours differ.
    printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n[Fonts]\ngeneral="%s"\n' \
        /usr/share/qt6ct/colors/darker.conf "Sans Serif,9,-1,5,50,0,0,0,0,0" > "$folder/config/qt6ct/qt6ct.conf"
    environment+=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$folder/config")
fi

app="" win="" box=""
start() { # <language flag>
    printf '[Setting]\nbChinese=%s\n' "$1" > "$folder/brimsol.ini"
    cp "$program" "$folder/brimsol"
    env "${environment[@]}" "$folder/brimsol" 2> "$folder/stderr" &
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
# The message box over the main window (it has the main window's title), in `box`.
message_box() {
    box=""
    for _ in $(seq 50); do
        box=$(xdotool search --onlyvisible --name '^Brimsol 2024$' | grep -vx "$win" | head -n1 || true)
        [[ -n $box ]] && return 0
        sleep 0.1
    done
    echo "no message box" >&2
    exit 1
}
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.6; }

# A window with its frame.
framed() { import -window "$1" -frame "$out/$2"; }

# The top-left part of the main window with an open drop-down, from the screen: the drop-down is
# a window of its own.
menu_shot() { # <access key> <file>
    keys "alt+$1"
    local x y
    x=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ { print $4 }')
    import -window root -crop "$(px 420)x$(px 130)+$x+$y" +repage "$out/$2"
    keys Escape Escape # the drop-down, then the menu bar's keyboard mode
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
# The conversion message for V0 holding "abc": the focus is back in V0, six tabs from the T button.
keys ctrl+a
keys a b c
keys Tab Tab Tab Tab Tab Tab Return
message_box
framed "$box" conversion-message.png
# The same message for right-to-left and mixed words, pasted as a user would: back to V0, six
# tabs before, and the message taken.
message_for() { # <field text> <file>
    keys Return
    printf '%s' "$1" | xclip -selection clipboard -i 2> /dev/null # it serves the text until the display ends
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
    keys ctrl+a ctrl+v
    keys Tab Tab Tab Tab Tab Tab Return
    message_box
    framed "$box" "$2"
}
message_for 'مرحبا' conversion-message-arabic.png
message_for 'שלום' conversion-message-hebrew.png
message_for 'abc שלום' conversion-message-mixed.png
keys Return
stop

start 0
framed "$win" main-window-english.png
stop

# The status bar at the ends of the desktop font sizes, 8 and 24 points, in each caption set, the
# font set as a desktop's settings tool sets it (qt6ct).
if [[ -f /usr/share/qt6ct/colors/darker.conf ]]; then
    plain=("${environment[@]}")
    for size in 8:small 24:large; do
        mkdir -p "$folder/${size#*:}/qt6ct"
        appearance='style=Fusion\n'
        [[ -z $dark ]] || appearance+='custom_palette=true\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n'
        printf '[Appearance]\n%b[Fonts]\ngeneral="%s"\n' "$appearance" "Sans Serif,${size%%:*},-1,5,50,0,0,0,0,0" \
            > "$folder/${size#*:}/qt6ct/qt6ct.conf"
        environment=(QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$folder/${size#*:}")
        start 1
        framed "$win" "main-window-${size#*:}-desktop-font.png"
        stop
        start 0
        framed "$win" "main-window-${size#*:}-desktop-font-english.png"
        stop
    done
    environment=("${plain[@]}")
else
    echo "note: without qt6ct the pictures at a small and a large desktop font are not taken" >&2
fi

read=$(zbarimg --quiet --raw --nodbus "$out/site-code-window.png") || read=""
[[ -n $read ]] || { echo "the site code in $out/site-code-window.png does not read back" >&2; exit 1; }
echo "site code reads: $read"

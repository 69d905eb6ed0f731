#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How the size of the settings file weighs on start-up, shutdown and memory, on a display of its
# own (Xvfb, no window manager):
#   bench/run-settings-size.sh <build-folder> [rounds]
# Each round starts the program beside a small settings file (the reference) and beside a 2 GiB
# sparse one, and measures the time until the main window is mapped, the time from SIGTERM until
# the process has ended, and the peak resident memory once the window is up. Prints the medians and their ratios.
set -euo pipefail
build=$(readlink -f "$1")
rounds=${2:-11}
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'stop_x_session; rm -rf "$folder"' EXIT
start_x_session "$folder" 1280x800

now_ms() { date +%s%3N; }

# One run in folder $1: prints "<start ms> <exit ms> <peak KiB>".
one_run() {
    local dir=$1 begin mapped ended
    begin=$(now_ms)
    "$dir/brimsol" 2> /dev/null &
    local app=$!
    # Polled every 5 ms (wait_for_main_window's 100 ms would blur the start-up time), for at most
    # 20 s and only while the program runs.
    local tries=4000
    until xdotool search --onlyvisible --name '^Brimsol 2024$' >/dev/null 2>&1; do
        kill -0 "$app" 2>/dev/null || { echo "the program in $dir ended before its window came" >&2; exit 1; }
        ((--tries > 0)) || { echo "no window from the program in $dir" >&2; exit 1; }
        sleep 0.005
    done
    mapped=$(now_ms)
    local peak
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app/status")
    kill -TERM "$app"
    wait "$app" || true
    ended=$(now_ms)
    echo "$((mapped - begin)) $((ended - mapped)) $peak"
}

for kind in small huge; do
    mkdir -p "$folder/$kind"
    cp "$build/ui/brimsol" "$folder/$kind/brimsol"
done
for ((round = 0; round < rounds; ++round)); do
    for kind in small huge; do
        printf '[Setting]\nbChinese=1\n' > "$folder/$kind/brimsol.ini"
        [[ $kind == huge ]] && truncate -s 2G "$folder/$kind/brimsol.ini"
        one_run "$folder/$kind" >> "$folder/$kind.times"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-28s %10s %10s %8s\n' "median of $rounds rounds" "small file" "2 GiB file" ratio
for column in 1 2 3; do
    label=$(sed -n "${column}p" <<< $'start to window mapped, ms\nSIGTERM to exit, ms\npeak resident memory, KiB')
    small=$(cut -d' ' -f"$column" "$folder/small.times" | median)
    huge=$(cut -d' ' -f"$column" "$folder/huge.times" | median)
    printf '%-28s %10s %10s %8s\n' "$label" "$small" "$huge" "$(awk -v a="$huge" -v b="$small" 'BEGIN { printf "%.2f", a / b }')"
done

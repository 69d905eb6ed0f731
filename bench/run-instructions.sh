#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Exact instruction counts of a start-up, with callgrind, for the program and for the plain Qt
# window of the start-up benchmark (bench/MinimalWindow.cpp): each runs from its start to its
# exit on a display of its own without a window manager; its window is closed one second after
# it is mapped, with the close request a window manager sends. Each runs twice from a folder of
# its own, and the second run counts: the settings file is there then, as on every later start.
#   bench/run-instructions.sh <build-folder> [<another build-folder> …]
# Prints, for each build folder, the instructions of each program (all its threads, and its main
# thread alone) and the ratio program / window. The counts do not depend on the machine's load.
set -euo pipefail
(($# >= 1)) || { echo "usage: $0 <build-folder> [<another build-folder> …]" >&2; exit 2; }
close_request=$(readlink -f "$1/bench/bench_close_request")
[[ -x $close_request ]] || { echo "$1 has no bench/bench_close_request: build it first" >&2; exit 2; }
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'stop_x_session; rm -rf "$folder"' EXIT
export XDG_RUNTIME_DIR=$folder/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_x_session "$folder" 1280x800

# Runs program $1 under callgrind in folder $2, closes its window a second after it is mapped,
# and prints "<all threads> <main thread>".
count() {
    local program=$1 run=$2 pid window
    mkdir -p "$run"
    cp "$program" "$run/program"
    for pass in first counted; do
        rm -f "$run"/callgrind.*
        (cd "$run" && exec env QT_QPA_PLATFORM=xcb valgrind --tool=callgrind --separate-threads=yes \
            --callgrind-out-file="$run/callgrind.%p" "$run/program" 2> "$run/stderr.$pass") &
        pid=$!
        window=$(timeout 120 xdotool search --sync --onlyvisible --pid "$pid" --name '^Brimsol 2024$' | head -n1) ||
            { echo "$program: no window in 120 s: $(tail -n3 "$run/stderr.$pass")" >&2; return 1; }
        sleep 1
        "$close_request" "$window"
        wait "$pid" || { echo "$program ended with $? in the $pass run: $(tail -n3 "$run/stderr.$pass")" >&2; return 1; }
    done
    # One file per thread of the process, numbered from 01, the main thread. Only the files of
    # the process itself count: where no session bus is set, the bus library forks to start one,
    # and a child that exits without running the starter (none is installed) writes files of its
    # own that repeat every instruction its parent had executed before the fork.
    local files=("$run/callgrind.$pid"-*)
    [[ -e ${files[0]} ]] || { echo "$program: no counts in $run" >&2; return 1; }
    awk '/^totals:/ { sum += $2; if (FILENAME ~ /-0*1$/) main = $2 } END { print sum, main }' \
        "${files[@]}"
}

for build in "$@"; do
    build=$(readlink -f "$build")
    read -r program program_main < <(count "$build/ui/brimsol" "$folder/program")
    read -r window window_main < <(count "$build/bench/bench_minimal_window" "$folder/window")
    echo "== $build"
    awk -v p="$program" -v pm="$program_main" -v w="$window" -v wm="$window_main" 'BEGIN {
        printf "%-22s %14s %14s\n", "instructions", "all threads", "main thread"
        printf "%-22s %14d %14d\n", "program", p, pm
        printf "%-22s %14d %14d\n", "bench_minimal_window", w, wm
        printf "%-22s %14.4f %14.4f\n", "program / window", p / w, pm / wm
    }'
done

#!/usr/bin/env bash
# Runs the start-up measurement on a display of its own (Xvfb, no window manager):
#   bench/run-startup.sh <build-folder> [rounds]
set -euo pipefail
build=$(readlink -f "$1")
rounds=${2:-15}
folder=$(mktemp -d)
exec 3> "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$folder"' EXIT
for _ in $(seq 100); do [[ -s $folder/display ]] && break; sleep 0.05; done
DISPLAY=":$(cat "$folder/display")" QT_QPA_PLATFORM=xcb \
    "$build/bench/bench_startup" "$build/ui/brimsol" "$build/bench/bench_minimal_window" "$rounds"

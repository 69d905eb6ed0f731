#!/usr/bin/env bash
# Runs the start-up measurement on a display of its own (Xvfb, no window manager):
#   bench/run-startup.sh <build-folder> [rounds]
set -euo pipefail
build=$(readlink -f "$1")
rounds=${2:-15}
source "$(dirname "$0")/../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'stop_x_session; rm -rf "$folder"' EXIT
start_x_session "$folder" 1280x800
QT_QPA_PLATFORM=xcb "$build/bench/bench_startup" "$build/ui/brimsol" "$build/bench/bench_minimal_window" "$rounds"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the start-up measurement twice, each on a display of its own (Xvfb): without a window
# manager, then under openbox, as users run the program:
#   bench/run-startup.sh <build-folder> [rounds]
set -euo pipefail
build=$(readlink -f "$1")
rounds=("${@:2:1}") # bench_startup's own default (41) unless given
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../scripts/x-session.sh"
folder=$(mktemp -d)
trap 'stop_x_session; rm -rf "$folder"' EXIT
# The toolkit's folder for its sockets, as a desktop session provides it.
export XDG_RUNTIME_DIR=$folder/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

measure() {
    QT_QPA_PLATFORM=xcb "$build/bench/bench_startup" "$build/ui/brimsol" "$build/bench/bench_minimal_window" "${rounds[@]}"
}

echo "== without a window manager"
start_x_session "$folder" 1280x800
measure
stop_x_session
# shellcheck disable=SC2034 # read by the next stop_x_session
x_session_pids=()

echo "== under openbox"
start_x_session "$folder" 1280x800 --window-manager
measure

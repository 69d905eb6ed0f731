#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what building and running need, builds the program with its help (the run preset:
# no tests or benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset run
targets=(brimsol brimsol_help_html)
# The compiled help's target exists only where its compiler was found.
if cmake --build --preset run --target help | grep -q '^brimsol_help:'; then
  targets+=(brimsol_help)
fi
cmake --build --preset run -j "$(nproc)" --target "${targets[@]}"
exec build/run/ui/brimsol "$@"

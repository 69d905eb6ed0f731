#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds one preset (default: release) and runs every test of it.
#   scripts/test.sh [release|sanitize]
# The build uses every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
set -euo pipefail
preset=${1:-release}
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset "$preset"

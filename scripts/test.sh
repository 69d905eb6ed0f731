#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds one preset (default: release) and runs its tests.
#   scripts/test.sh [release|sanitize]
# The checks of the Debian package (label package: it is built twice and compared, installed
# with dpkg, and tested with autopkgtest; minutes, and root) run only when
# BRIMSOL_TEST_MACHINE_WIDE=1 asks for them with the other tests that change the machine, as
# .ci/run does; otherwise they are left out, and the last line says how to run them.
# The build uses every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
set -euo pipefail
preset=${1:-release}
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if [[ ${BRIMSOL_TEST_MACHINE_WIDE:-} == 1 ]]; then
    ctest --preset "$preset"
else
    ctest --preset "$preset" -LE package
    echo "Left out: the Debian package checks (label package). Run them as root with:" \
         "BRIMSOL_TEST_MACHINE_WIDE=1 ctest --preset $preset -L package"
fi

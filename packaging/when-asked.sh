#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a check of the Debian package (minutes of building) only when the test run asks for the
# package checks with BRIMSOL_TEST_MACHINE_WIDE=1, as CI does, together with the checks that
# change the machine; otherwise reports it skipped (exit 77) with the way to run it.
#   when-asked.sh <command> [arguments...]
set -euo pipefail
if [[ ${BRIMSOL_TEST_MACHINE_WIDE:-} != 1 ]]; then
    echo "SKIPPED: builds the Debian package; run it with BRIMSOL_TEST_MACHINE_WIDE=1 ctest --preset release -L package (.ci/run does)"
    exit 77
fi
exec "$@"

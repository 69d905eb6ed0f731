#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages (brimsol and brimsol-dbgsym) from a copy of the source folder
# (copy-source.sh: what a fresh checkout of it would hold), as Debian builds them:
# dpkg-buildpackage -us -uc -b in <work folder>/brimsol/, the packages then in <work folder>.
#   build-package.sh <source folder> <work folder>
# DEB_BUILD_OPTIONS is passed on (default parallel=4). Prints the path of each package built.
set -euo pipefail
source=$(readlink -f "$1") work=$2

rm -rf "$work"
mkdir -p "$work/brimsol"
work=$(readlink -f "$work")
bash "$(dirname "$0")/copy-source.sh" "$source" "$work/brimsol"

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=4}
(cd "$work/brimsol" && dpkg-buildpackage -us -uc -b) > "$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    echo "FAIL: dpkg-buildpackage failed; the whole log is $work/build.log" >&2
    exit 1
}
ls "$work"/*.deb

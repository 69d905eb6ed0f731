#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian source and binary packages (brimsol, brimsol-dbgsym) of a source folder as
# they are built from a fresh clone: the folder is copied as a checkout of it would hold it
# (copy-source.sh, uncommitted changes included) into <work folder>/brimsol/, committed there as
# one commit dated with debian/changelog, and build-debian-packages.sh of the copy builds from
# that clone. The packages and the release archive are then in <work folder>.
#   build-package.sh <source folder> <work folder>
# DEB_BUILD_OPTIONS is passed on (default parallel=4). Prints the path of each binary package.
set -euo pipefail
source=$(readlink -f "$1") work=$2

rm -rf "$work"
mkdir -p "$work/brimsol"
work=$(readlink -f "$work")
clone=$work/brimsol
bash "$(dirname "$0")/copy-source.sh" "$source" "$clone"
# The modes a checkout has with the usual umask, whatever the builder's umask is.
chmod -R u+rwX,go+rX,go-w "$clone"

# The commit's date is the date of every file of the release archive; its time zone is part of
# the commit, whose id the archive holds, so it is fixed too.
date="@$(dpkg-parsechangelog -l "$clone/debian/changelog" -S Timestamp) +0000"
export GIT_AUTHOR_NAME="The Brimsol developers" GIT_AUTHOR_EMAIL=brimsol@example.org
export GIT_COMMITTER_NAME=$GIT_AUTHOR_NAME GIT_COMMITTER_EMAIL=$GIT_AUTHOR_EMAIL
export GIT_AUTHOR_DATE=$date GIT_COMMITTER_DATE=$date
git -C "$clone" -c init.defaultBranch=main init -q
git -C "$clone" add -A
git -C "$clone" commit -q -m "The tree to package"

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=4}
bash "$clone/packaging/build-debian-packages.sh" > "$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    echo "FAIL: the package build failed; the whole log is $work/build.log" >&2
    exit 1
}
ls "$work"/*.deb

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the release archive of the commit checked out in a git work tree:
# brimsol-<version>.tar.xz, holding the folder brimsol-<version>/, as the release page offers it
# and debian/watch finds it. It is `git archive` of HEAD, without debian/ (.gitattributes), so
# the same commit always gives the same bytes: every file is dated with the commit. The version
# is the project's, from CMakeLists.txt. Uncommitted changes are not in it.
#   release-tarball.sh <work tree> <output folder>
# Prints the path of the archive.
set -euo pipefail
tree=$1 output=$2

version=$(sed -n 's/^project(Brimsol2024 VERSION \([0-9.]*\) .*/\1/p' "$tree/CMakeLists.txt")
[[ -n $version ]] || { echo "no project version in $tree/CMakeLists.txt" >&2; exit 1; }
archive=$output/brimsol-$version.tar.xz
mkdir -p "$output"
# One thread: xz's multi-threaded output differs from its single-threaded one.
git -C "$tree" archive --format=tar --prefix="brimsol-$version/" HEAD | xz -6 -T1 -c > "$archive.tmp"
mv "$archive.tmp" "$archive"
echo "$archive"

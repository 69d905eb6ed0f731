#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian source and binary packages from a clone of the repository, as a Debian
# maintainer does from the release archive: makes ../brimsol-<version>.tar.xz from the commit
# checked out (release-tarball.sh), links it as ../brimsol_<version>.orig.tar.xz, where
# dpkg-source looks for the upstream archive, and runs dpkg-buildpackage -us -uc in the clone.
# Everything is written beside the clone: the .dsc, .debian.tar.xz, .deb, .buildinfo and
# .changes files. From then on dpkg-buildpackage alone works in the clone too.
#   build-debian-packages.sh [more dpkg-buildpackage options, e.g. -j8]
set -euo pipefail
tree=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
cd "$tree"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The upstream archive holds the commit; a change not committed would be one the archive lacks.
# (A new file not yet added dpkg-source finds itself, among what a build leaves behind.)
[[ -z $(git status --porcelain --untracked-files=no) ]] \
    || fail "uncommitted changes in $tree; commit them first (the release archive is made from HEAD)"
upstream=$(dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')
archive=$(bash packaging/release-tarball.sh . ..)
[[ $archive == ../brimsol-$upstream.tar.xz ]] \
    || fail "debian/changelog is for version $upstream, the release archive is $archive"
ln -sfn "brimsol-$upstream.tar.xz" "../brimsol_$upstream.orig.tar.xz"
dpkg-buildpackage -us -uc "$@"

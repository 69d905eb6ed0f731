#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages twice from the same source and checks that they are byte for byte
# the same: the binary packages (brimsol, brimsol-dbgsym), the source package (.dsc and
# .debian.tar.xz) and the release archive it is built from. The second build runs later, in a folder of another name and depth, with another
# umask, time zone and locale, so that nothing of the build's place, time or environment may
# reach a package. When a package differs, says which of its files differ, and how.
#   check-reproducible.sh <source folder> <work folder>
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
work=$(readlink -f "$work")
# No blanks: dpkg-buildflags hands the build folder to the compiler in a space-separated list.
second="$work/second/folder-of-another-name"
# The packages stay for a look; the two build trees go.
trap 'rm -rf "$work/first/brimsol" "$second/brimsol" "$work/explain"' EXIT

echo "--- first build"
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 bash "$here/build-package.sh" "$source" "$work/first") >/dev/null
echo "--- second build"
(umask 002 && TZ=Asia/Shanghai LC_ALL=C bash "$here/build-package.sh" "$source" "$second") >/dev/null

# Explains how two differing packages differ: the control fields, the list of files with their
# modes, owners and times, and the content of each file found in both.
explain() {
    local a=$1 b=$2 name=$3 x=$work/explain
    rm -rf "$x" && mkdir -p "$x/a" "$x/b"
    dpkg-deb -R "$a" "$x/a/root" && dpkg-deb -R "$b" "$x/b/root"
    dpkg-deb -c "$a" > "$x/a/list" && dpkg-deb -c "$b" > "$x/b/list"
    diff "$x/a/list" "$x/b/list" >&2 && echo "$name: same files, modes and times" >&2
    (cd "$x/a/root" && find . -type f | sort) | while read -r file; do
        [[ -f $x/b/root/$file ]] || continue
        cmp -s "$x/a/root/$file" "$x/b/root/$file" || echo "$name: $file differs" >&2
    done
}

# A source archive that differs: the list of its files with their modes, owners and times.
explain_archive() {
    if diff <(tar -tvf "$1") <(tar -tvf "$2") >&2; then
        echo "$3: same files, modes and times; the bytes differ" >&2
    fi
}

differ=0
built=0
for first in "$work"/first/*.deb "$work"/first/*.dsc "$work"/first/*.tar.xz; do
    name=$(basename "$first")
    built=$((built + 1))
    [[ -f $second/$name ]] || fail "the second build made no $name"
    if cmp -s "$first" "$second/$name"; then
        echo "same: $name ($(sha256sum < "$first" | cut -c1-16))"
        continue
    fi
    echo "DIFFERS: $name" >&2
    case $name in
        *.deb) explain "$first" "$second/$name" "$name" ;;
        *.tar.xz) explain_archive "$first" "$second/$name" "$name" ;;
        *) diff "$first" "$second/$name" >&2 || true ;;
    esac
    differ=1
done
# Two binary packages, the .dsc, the Debian archive, the release archive and its link as the
# upstream archive.
((built == 6)) || fail "expected 6 files of the first build, found $built: $(ls "$work/first")"
firsts=("$work"/first/*.deb "$work"/first/*.dsc "$work"/first/*.tar.xz)
seconds=("$second"/*.deb "$second"/*.dsc "$second"/*.tar.xz)
((${#firsts[@]} == ${#seconds[@]})) || fail "the builds made different packages"
((differ == 0)) || fail "the two builds differ"
echo "reproducible: both builds gave the same packages"

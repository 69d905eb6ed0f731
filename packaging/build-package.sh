#!/usr/bin/env bash
# Builds the Debian packages (brimsol and brimsol-dbgsym) from a copy of the source folder, as
# Debian builds them: dpkg-buildpackage -us -uc -b in <work folder>/brimsol/, the packages
# then in <work folder>. The copy holds the files git knows or would add (uncommitted changes
# included, build folders not); outside a git work tree, everything but build/. The copies are
# dated when they are made, as in a fresh checkout.
#   build-package.sh <source folder> <work folder>
# DEB_BUILD_OPTIONS is passed on (default parallel=4). Prints the path of each package built.
set -euo pipefail
source=$(readlink -f "$1") work=$2

rm -rf "$work"
mkdir -p "$work/brimsol"
work=$(readlink -f "$work")
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Deleted but not yet committed files are listed and no longer there: skipped.
    # shellcheck disable=SC2016 # the inner shell expands $f
    git -C "$source" ls-files -z --cached --others --exclude-standard |
        (cd "$source" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$source" --null -T - -cf - | tar -C "$work/brimsol" -xmf -
else
    tar -C "$source" --exclude=./build -cf - . | tar -C "$work/brimsol" -xmf -
fi

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=4}
(cd "$work/brimsol" && dpkg-buildpackage -us -uc -b) > "$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    echo "FAIL: dpkg-buildpackage failed; the whole log is $work/build.log" >&2
    exit 1
}
ls "$work"/*.deb

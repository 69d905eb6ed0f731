#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The build packages are listed twice: in the build group of scripts/install-deps.sh (for a
# developer's machine) and in debian/control's Build-Depends (for dpkg-buildpackage, apt-get
# build-dep). Checks that both name the same packages, apart from what each gets elsewhere:
# the compiler comes with build-essential for a package build, and debhelper-compat is the
# package build's own. The tools that build the package (debhelper, dpkg-dev, and
# build-essential, which dpkg-buildpackage checks for) must be in install-deps.sh as well, since
# the test run builds it. What only the tests of the package build need (<!nocheck>) is in the
# test group of install-deps.sh.
#   test-build-depends.sh <source folder>
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Words of the bash array NAME=( ... ) in install-deps.sh, comments dropped.
array() {
    sed -n "/^$1=(/,/^)/p" "$source/scripts/install-deps.sh" | sed -e "s/^$1=(//" -e 's/#.*//' -e 's/)$//' |
        tr -s ' \t' '\n' | sed '/^$/d' | sort -u
}
# Package names of the field Build-Depends, without versions or architectures; with nocheck,
# those that only the tests of the build need (marked <!nocheck>), otherwise the others.
build_depends() {
    awk '/^#/ { next }
         /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
         on && /^[ \t]/ { print; next }
         { on = 0 }' "$source/debian/control" |
        sed 's/,/\n/g' | sed '/^[ \t]*$/d' |
        if [[ ${1:-} == nocheck ]]; then grep '<!nocheck>'; else grep -v '<!nocheck>'; fi |
        sed 's/|/\n/g' | sed -e 's/[[(<].*//' -e 's/:.*//' | tr -d ' \t' | sed '/^$/d' | sort -u
}

scripted=$(array build | grep -vx 'g++')
controlled=$(build_depends | grep -vx 'debhelper-compat')
[[ -n $scripted && -n $controlled ]] || fail "no packages read (install-deps.sh: '$scripted', control: '$controlled')"
only_script=$(comm -23 <(echo "$scripted") <(echo "$controlled"))
only_control=$(comm -13 <(echo "$scripted") <(echo "$controlled"))
[[ -z $only_script ]] || fail "in install-deps.sh's build group, not in Build-Depends: $only_script"
[[ -z $only_control ]] || fail "in Build-Depends, not in install-deps.sh's build group: $only_control"
# The test-only ones are installed for the test run, with the rest of what the tests need.
test_only=$(build_depends nocheck)
for package in $test_only; do
    array test | grep -qx "$package" || fail "Build-Depends has $package for the tests, install-deps.sh's test group not"
done
for tool in debhelper dpkg-dev build-essential; do
    array test | grep -qx "$tool" || fail "install-deps.sh does not install $tool, which builds the package"
done
echo "same build packages in both: $(echo "$controlled" | tr '\n' ' '); for the tests: $(echo "$test_only" | tr '\n' ' ')"

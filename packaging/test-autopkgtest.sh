#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages (build-package.sh) and runs the tests of the installed package that
# debian/tests/control lists, with autopkgtest on this machine (its null runner): the program
# under xvfb-run as an ordinary user, and the command-line solver. Both must pass.
#
# autopkgtest installs the packages and what the tests need here, so this changes the machine:
# it runs only when asked for with BRIMSOL_TEST_MACHINE_WIDE=1, and as root; otherwise it is
# skipped (exit 77) with the reason. Whatever happens, every package that was not installed
# before is purged again. A brimsol package that is installed already is left alone and the test
# skipped.
#   test-autopkgtest.sh <source folder> <work folder>
set -euo pipefail
source=$(readlink -f "$1") build=$2
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ ${BRIMSOL_TEST_MACHINE_WIDE:-} == 1 ]] \
    || skip "installs packages machine-wide; set BRIMSOL_TEST_MACHINE_WIDE=1 to run it (.ci/run does)"
[[ $(id -u) -eq 0 ]] || skip "autopkgtest's null runner installs the packages, which needs root"
# One package test at a time on the machine (test-package.sh takes the same lock).
exec 9> /run/lock/brimsol-package-test.lock
flock -w 900 9 || fail "another package test held the lock for 15 minutes"
[[ $(dpkg-query -W -f='${db:Status-Status}' brimsol 2>/dev/null) == installed ]] \
    && skip "a brimsol package is installed already"

# The packages dpkg knows, with their versions.
known_packages() { dpkg-query -W -f='${db:Status-Status} ${binary:Package} ${Version}\n' | awk '$1 != "not-installed" { print $2, $3 }' | sort; }
before=$(known_packages)
work=$(mktemp -d)
cleanup() {
    local added
    added=$(comm -13 <(echo "$before") <(known_packages) | awk '{ print $1 }')
    # shellcheck disable=SC2086 # one package name per word
    [[ -z $added ]] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $added > "$work/purge" 2>&1 \
        || { cat "$work/purge" >&2; echo "could not purge: $added" >&2; }
    rm -rf "$work"
}
trap cleanup EXIT

echo "--- build the packages"
bash "$source/packaging/build-package.sh" "$source" "$build" >/dev/null
changes=("$build"/brimsol_*_amd64.changes)
echo "--- autopkgtest ${changes[0]##*/} -- null"
code=0
autopkgtest --output-dir "$work/out" "${changes[0]}" -- null > "$work/log" 2>&1 || code=$?
cat "$work/out/summary" 2>/dev/null || true
for test in installed-program command-line-solver; do
    grep -qE "^$test +PASS" "$work/out/summary" 2>/dev/null || {
        tail -n 60 "$work/log" >&2
        fail "autopkgtest: $test did not pass (exit code $code)"
    }
done
((code == 0)) || { tail -n 60 "$work/log" >&2; fail "autopkgtest exit code $code"; }

echo "--- put the machine back"
cleanup
trap - EXIT
changed=$(comm -3 <(echo "$before") <(known_packages))
[[ -z $changed ]] || fail "packages differ from before the test: $changed"
echo "autopkgtest passed: installed-program, command-line-solver"

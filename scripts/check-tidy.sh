#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs clang-tidy (.clang-tidy) over every C++ source of the tree that the release build compiles,
# several files at a time; exits non-zero on any finding, in a source or in one of the tree's
# headers. The release build is configured and built first where it is not (the sources include
# headers the build generates, such as the windows' layouts).
#   scripts/check-tidy.sh          (JOBS=<n> files at a time, 8 unless set)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
database=$build/compile_commands.json
[[ -f $database ]] || cmake --preset release
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The tree's own sources, once each (some are compiled into more than one target); the files the
# build generates (moc, resources) are left out.
mapfile -t sources < <(
    comm -12 <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | sort -u) \
        <(git ls-files '*.cpp' | sed "s|^|$PWD/|" | sort -u)
)
if ((${#sources[@]} == 0)); then
    echo "no source of the tree in $database" >&2
    exit 2
fi

# Findings in the tree's headers count too; those in generated headers (uic's ui_*.h) do not.
folders=$(git ls-files '*.h' | sed -n 's|/.*||p' | sort -u | paste -sd '|')
# shellcheck disable=SC2016 # the $ in the bracket is a character to escape, not an expansion
headers="^$(printf '%s' "$PWD" | sed 's/[.[\*^$()+?{|]/\\&/g')/($folders)/"

# One source: its findings, printed as one block, without the compiler's count of them.
tidy_one() {
    local output status=0
    output=$(clang-tidy -p "$build" --quiet --header-filter="$headers" --warnings-as-errors='*' "$1" 2>&1) || status=$?
    grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' <<<"$output" || true
    return "$status"
}
export -f tidy_one
export build headers

echo "clang-tidy: ${#sources[@]} sources"
# shellcheck disable=SC2016 # "$1" is expanded by the shell that xargs starts
if ! printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "${JOBS:-8}" bash -c 'tidy_one "$1"' tidy_one; then
    echo "clang-tidy: findings above (fix them, or say why not with NOLINT(<check>): <reason>)" >&2
    exit 1
fi
echo "clang-tidy: no findings"

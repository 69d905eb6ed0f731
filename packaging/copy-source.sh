#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Copies the source tree into a folder, as a fresh checkout would give it: the files git knows
# or would add (uncommitted changes included; build folders and other ignored files not), dated
# when copied. Outside a git work tree, everything but build/.
#   copy-source.sh <source folder> <destination folder>
set -euo pipefail
source=$1 destination=$2
mkdir -p "$destination"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Deleted but not yet committed files are listed and no longer there: skipped.
    # shellcheck disable=SC2016 # the inner shell expands $f
    git -C "$source" ls-files -z --cached --others --exclude-standard |
        (cd "$source" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$source" --null -T - -cf - | tar -C "$destination" -xmf -
else
    tar -C "$source" --exclude=./build -cf - . | tar -C "$destination" -xmf -
fi

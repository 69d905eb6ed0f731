#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that the includes of the libraries point the one way the layers do:
#   ui -> gui, settings, calc -> platform;  solve -> calc -> platform
# calc, settings, solve and platform include no Qt and no X11, and include nothing of ui,
# gui, tests or bench; the platform knows nothing of calc, settings or ui. Project
# headers are named from the repository root ("calc/QuantityText.h"); a path that climbs out of
# its folder ("../") is refused too. Prints each wrong include and exits 1 when there is one.
#   scripts/check-includes.sh [repository root]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

# The layer of a file or of an included path, from its folder.
layer_of() {
    case $1 in
        gui/*) echo gui ;;
        platform/*) echo platform ;;
        calc/* | settings/* | solve/* | ui/* | tests/* | bench/* | fuzz/*) echo "${1%%/*}" ;;
        *) echo other ;;
    esac
}

# What each layer may include besides itself and the standard and system headers.
declare -A allowed=(
    [platform]=""
    [gui]="platform toolkit"
    [calc]="platform"
    [settings]="platform"
    [ui]="platform gui calc settings toolkit"
    [solve]="platform calc"
)

wrong=0
while IFS= read -r -d '' file; do
    from=$(layer_of "$file")
    [[ -v allowed[$from] ]] || continue
    while IFS= read -r line; do
        number=${line%%:*}
        included=$(sed -E 's/^[^#]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<< "${line#*:}")
        case $included in
            *../*) to=climbing ;;
            Q[A-Za-z]* | Qt[A-Za-z]*/* | q[a-z]*.h | X11/* | xcb/*) to=toolkit ;;
            */*) to=$(layer_of "$included") ;;
            *) to=other ;; # a standard or system header, or one beside the file
        esac
        [[ $to == other || $to == "$from" ]] && continue
        [[ " ${allowed[$from]} " == *" $to "* ]] && continue
        echo "$file:$number: $from may not include $included" >&2
        wrong=1
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done < <(find calc settings platform gui solve ui -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print0 2>/dev/null)
exit "$wrong"

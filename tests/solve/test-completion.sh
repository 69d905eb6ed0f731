#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The bash completion of brimsol-solve: what it offers after each kind of word.
#   test-completion.sh <completion file>
set -euo pipefail
# shellcheck source=/dev/null
source "$1"

# Offers for a command line whose last word is being completed.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _brimsol_solve
    echo "${COMPREPLY[*]}"
}

check() {
    local expected=$1
    shift
    local got
    got=$(offers "$@")
    if [[ $got != "$expected" ]]; then
        echo "completing '$*': expected '$expected', got '$got'" >&2
        exit 1
    fi
}

check "T V0 Vmax Vout Vin" brimsol-solve ""
check "V0 Vmax Vout Vin" brimsol-solve V
check "V0= Vmax= Vout= Vin=" brimsol-solve T ""
check "Vmax= Vout= Vin=" brimsol-solve T V0=10 ""
check "Vmax= Vout= Vin=" brimsol-solve t V0=10 V
check "T= V0= Vmax= Vin=" brimsol-solve Vout Vin=1 Vin=2 ""
check "T= V0= Vmax= Vin=" brimsol-solve --unit h Vout ""
check "h h:min h:min:s" brimsol-solve --unit h
check "en" brimsol-solve --lang e
check "--exact --explain" brimsol-solve T --ex
check "" brimsol-solve --start ""
echo "completion: every case offers what it should"

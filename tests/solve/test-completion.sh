#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The bash completion of brimsol-solve: what it offers after each kind of word.
#   test-completion.sh <completion file>
set -euo pipefail
# shellcheck source=/dev/null
source "$1"

# Offers for a command line whose last word is being completed, the cursor at its end. Bash
# gives the line as typed; its COMP_WORDS are split at '=' and ':' as well, as here.
offers() {
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<< "${COMP_LINE//[=:]/ & }"
    [[ $COMP_LINE == *[[:blank:]=:] ]] && COMP_WORDS+=("")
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
# Words that bash splits at '=' and ':': a quantity given, a unit with a colon, an option's value.
check "Vmax= Vout= Vin=" brimsol-solve T v0=10 ""
check "Vout=" brimsol-solve T V0=10 Vmax=2:30 Vo
check "" brimsol-solve T Vin=
check "min min:s" brimsol-solve --unit h:m
check "h h:min h:min:s" brimsol-solve --unit=h
check "zh" brimsol-solve --lang=z
# A quoted start with a blank is one word: T after it is the quantity to solve.
check "" brimsol-solve --start "'2024-06-01 1"
check "V0= Vmax= Vout= Vin=" brimsol-solve -s "'2024-06-01 18:30'" T ""
echo "completion: every case offers what it should"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Every example of the manual page, run: each "$ command" line under EXAMPLES must print the
# lines that follow it (standard output and error together) and exit 0 for an answer, 1 for a
# failure and 2 for a usage error, as the page says.
#   test-manpage-examples.sh <brimsol-solve> <brimsol-solve.1>
set -euo pipefail
program=$1
page=$2
PATH="$(dirname "$program"):$PATH"
# The clock-time example is in a zone without daylight saving time, so that it reads the same
# all year.
export TZ=CET-1 LC_ALL=C.UTF-8 LANG=C.UTF-8

# The page's text as it prints: roff's escapes for the minus, the apostrophe and the quotes.
unescaped() {
    sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\(lq/"/g' -e 's/\\(rq/"/g' -e 's/\\(S3/³/g' -e 's/\\&//g'
}

examples=0
failures=0
run() {
    local command=$1 expected=$2 got status
    [[ -z $command ]] && return
    examples=$((examples + 1))
    set +e
    got=$(bash -c "$command" 2>&1)
    status=$?
    set -e
    local wanted=0
    [[ $expected == *"is not a valid floating point value."* ]] && wanted=1
    [[ $expected == brimsol-solve:* ]] && wanted=2
    if [[ $got != "$expected" || $status -ne $wanted ]]; then
        printf 'example: $ %s\nexpected (exit %d):\n%s\ngot (exit %d):\n%s\n\n' \
            "$command" "$wanted" "$expected" "$status" "$got" >&2
        failures=$((failures + 1))
    fi
}

in_examples=0
in_block=0
command=""
expected=""
while IFS= read -r line; do
    case $line in
        .SH\ EXAMPLES) in_examples=1 ;;
        .SH*) in_examples=0 ;;
        .nf) ((in_examples)) && in_block=1 ;;
        .fi)
            if ((in_block)); then
                run "$command" "$expected"
                command=""
                expected=""
                in_block=0
            fi
            ;;
        *)
            ((in_block)) || continue
            if [[ $line == '$ '* ]]; then
                run "$command" "$expected"
                command=${line#'$ '}
                expected=""
            else
                expected+="${expected:+$'\n'}$line"
            fi
            ;;
    esac
done < <(unescaped < "$page")

if ((examples == 0)); then
    echo "no examples found under EXAMPLES in $page" >&2
    exit 1
fi
if ((failures > 0)); then
    echo "$failures of $examples examples differ from the page" >&2
    exit 1
fi
echo "manual page: all $examples examples print what the page shows"

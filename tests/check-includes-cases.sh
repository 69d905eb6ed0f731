#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The include check (scripts/check-includes.sh) on trees of one file each: every wrong-way
# include is refused and named, and the includes the layers allow pass.
#   check-includes-cases.sh <path to check-includes.sh>
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# case <refused|allowed> <file> <include line>
case_of() {
    local want=$1 file=$2 line=$3 tree got=allowed
    tree=$(mktemp -d "$work/tree-XXXXXX")
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n%s\n' "$line" > "$tree/$file"
    bash "$check" "$tree" 2> "$tree.err" || got=refused
    if [[ $got != "$want" ]]; then
        echo "FAIL: $file with $line: $got, expected $want" >&2
        failures=$((failures + 1))
    elif [[ $got == refused ]] && ! grep -q "^$file:2: " "$tree.err"; then
        echo "FAIL: $file with $line: refused without naming the line: $(cat "$tree.err")" >&2
        failures=$((failures + 1))
    fi
}

case_of refused calc/A.cpp '#include <QString>'
case_of refused calc/A.h '#include <QtCore/QString>'
case_of refused calc/A.cpp '#include "gui/Form.h"'
case_of refused calc/A.cpp '#include "settings/IniDatas.h"'
case_of refused calc/A.cpp '#include "../ui/UMain.h"'
case_of refused platform/A.h '#include "calc/PoolDatas.h"'
case_of refused platform/A.cpp '  #  include "settings/IniDatas.h"'
case_of refused platform/A.cpp '#include "gui/Application.h"'
case_of refused platform/A.cpp '#include <xcb/xcb.h>'
case_of refused gui/A.cpp '#include "ui/UMain.h"'
case_of refused gui/A.cpp '#include "calc/QuantityText.h"'
case_of refused settings/A.cpp '#include <QFile>'
case_of refused settings/A.cpp '#include "ui/CaptionSets.h"'
case_of refused ui/A.cpp '#include "tests/settings/ScratchFolder.h"'
case_of allowed ui/A.cpp '#include "calc/QuantityText.h"'
case_of allowed ui/A.cpp '#include "gui/Form.h"'
case_of allowed ui/A.cpp '#include <QMainWindow>'
case_of allowed calc/A.cpp '#include "platform/Exceptions.h"'
case_of allowed calc/A.cpp '#include <cmath>'
case_of allowed settings/A.cpp '#include "platform/Paths.h"'
case_of allowed platform/A.cpp '#include <sys/stat.h>'
case_of allowed gui/A.cpp '#include <QWidget>'
case_of allowed gui/A.cpp '#include "platform/Paths.h"'

((failures == 0)) || exit 1
echo "every wrong-way include refused, every allowed one passed"

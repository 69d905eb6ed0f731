#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs shellcheck on every shell script in the repository: the *.sh files, the files that start
# with a bash or sh line (.ci/run), and the bash completions (*.bash-completion: bash sources
# them, so they have no such line). Settings: .shellcheckrc. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts=()
completions=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then
        scripts+=("$file")
    elif [[ $file == *.bash-completion ]]; then
        completions+=("$file")
    fi
done < <(git ls-files -z)
shellcheck "${scripts[@]}"
if ((${#completions[@]})); then
    shellcheck --shell=bash "${completions[@]}"
fi

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The application id made from a web address, for addresses a packager may set.
#   test-application-id.sh <BrimsolApplicationId.cmake>
set -euo pipefail
script=$1
status=0
while read -r address expected; do
    actual=$(cmake -DADDRESS="$address" -P "$script" 2>&1)
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: $address gives '$actual', not '$expected'" >&2
        status=1
    fi
done <<'CASES'
https://brimsol.example.org/             org.example.brimsol
https://brimsol.example.org              org.example.brimsol
https://www.Example.COM/tools/brimsol/   com.example.brimsol
http://user@tools.example.net:8080/pool  net.example.tools.brimsol
https://my-tools.example.org/            org.example.my_tools.brimsol
https://brimsol.org/                     org.brimsol
https://2024.example.org/                org.example._2024.brimsol
CASES
# An address without a host stops the configuration.
if cmake -DADDRESS="file:///opt/brimsol" -P "$script" >/dev/null 2>&1; then
    echo "FAIL: an address without a host gave an id" >&2
    status=1
fi
exit $status

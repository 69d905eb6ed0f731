#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The link rule of the settings file holds whatever the kernel says: runs the link tests with
# fs.protected_symlinks off and then on, and puts the old value back however the run ends.
#   link-rule-sysctl.sh <test_profilefilestore> <test_inidatas>
set -euo pipefail

if [[ ${BRIMSOL_TEST_MACHINE_WIDE:-} != 1 ]]; then
  echo "skipped: sets fs.protected_symlinks for the whole machine; BRIMSOL_TEST_MACHINE_WIDE=1 runs it"
  exit 77
fi
if ((EUID != 0)); then
  echo "skipped: needs root to set fs.protected_symlinks and to make other users' links"
  exit 77
fi
setting=/proc/sys/fs/protected_symlinks
old=$(cat "$setting")
trap 'echo "$old" >"$setting"' EXIT

for value in 0 1; do
  if ! echo "$value" >"$setting" 2>/dev/null || [[ $(cat "$setting") != "$value" ]]; then
    echo "skipped: fs.protected_symlinks cannot be set here"
    exit 77
  fi
  echo "--- fs.protected_symlinks = $value"
  "$1" --gtest_filter='ProfileFileStore.LinksAreFollowedOnlyForTheirUserOrTheFolderOwner:ProfileFileStore.SwappedLinkIsNeverFollowed'
  "$2" --gtest_filter='IniDatasTest.AnotherUsersLinkInASharedFolderIsNotFollowed'
done

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The link rules of the settings file hold whatever the kernel says: runs the tests of symbolic
# links, second names (hard links) and swapped folders with fs.protected_symlinks and
# fs.protected_hardlinks each off and on, and puts the old values back however the run ends.
#   link-rule-sysctl.sh <test_profilefilestore> <test_inidatas> <test_settingslocation>...
set -euo pipefail

if [[ ${BRIMSOL_TEST_MACHINE_WIDE:-} != 1 ]]; then
  echo "skipped: sets fs.protected_symlinks and fs.protected_hardlinks for the whole machine; BRIMSOL_TEST_MACHINE_WIDE=1 runs it"
  exit 77
fi
if ((EUID != 0)); then
  echo "skipped: needs root to set fs.protected_symlinks and fs.protected_hardlinks and to make other users' links"
  exit 77
fi
symlinks=/proc/sys/fs/protected_symlinks
hardlinks=/proc/sys/fs/protected_hardlinks
old_symlinks=$(cat "$symlinks")
old_hardlinks=$(cat "$hardlinks")
trap 'echo "$old_symlinks" >"$symlinks"; echo "$old_hardlinks" >"$hardlinks"' EXIT

# Sets kernel setting $1 to $2, or skips the test when it cannot be set here.
set_setting() {
  if ! echo "$2" >"$1" 2>/dev/null || [[ $(cat "$1") != "$2" ]]; then
    echo "skipped: $1 cannot be set here"
    exit 77
  fi
}

profile_file_store=$1
ini_datas=$2
shift 2
for symlink_value in 0 1; do
  for hardlink_value in 0 1; do
    set_setting "$symlinks" "$symlink_value"
    set_setting "$hardlinks" "$hardlink_value"
    echo "--- fs.protected_symlinks = $symlink_value, fs.protected_hardlinks = $hardlink_value"
    "$profile_file_store" --gtest_filter='ProfileFileStore.LinksAreFollowedOnlyForTheirUserOrTheFolderOwner:ProfileFileStore.SwappedLinkIsNeverFollowed'
    "$ini_datas" --gtest_filter='IniDatasTest.AnotherUsersLinkInASharedFolderIsNotFollowed:IniDatasTest.AnotherUsersSecondNameIsNotWrittenInPlace'
    for settings_location in "$@"; do
      "$settings_location" --gtest_filter='SettingsLocationTest.PerUserFolderMustBeTheUsersAlone:SettingsLocationTest.FoldersOnTheWayFromTheHomeMustBeTheUsersOrRoots:SettingsLocationTest.SwappedPerUserFolderIsNeverWrittenThrough'
    done
  done
done

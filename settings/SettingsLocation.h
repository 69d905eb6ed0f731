// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the bytes of the settings file are kept. The settings file lies beside the executable.
// Where this user may neither write nor create it there (a program installed into a system
// folder such as /usr/bin), the user's own copy in $XDG_CONFIG_HOME/brimsol/ (by default
// ~/.config/brimsol/) stands in for it: reads come from that copy once it exists, and writes go
// to it, so each user keeps their own choice. A file beside the executable that the user may
// write, or create, is used as it is, and the per-user copy is then never looked at. A program
// built for the system layout (a package) always keeps the settings in the per-user copy, since
// its folder belongs to the package manager, whoever runs it.

#include "platform/ProfileFileStore.h"

#include <string>

// The per-user copy of the settings file `fileName`: the configuration folder, "brimsol", and
// the file's own name (/usr/bin/brimsol.ini -> ~/.config/brimsol/brimsol.ini). Empty
// when the user has no configuration folder (neither XDG_CONFIG_HOME nor HOME is absolute).
std::string PerUserSettingsFile(const std::string& fileName);

// The file to read for the settings file `fileName`: the per-user copy when the file beside
// the executable may not be stored and the copy exists in a folder that is safe to use (see
// SettingsFileToWrite), else `fileName`. The copy is named by its folder, opened once and
// checked (TProfileFilePlace). Creates nothing.
TProfileFilePlace SettingsFileToRead(const std::string& fileName);

// The file to write for the settings file `fileName`: `fileName` itself when this user may
// store it, else the per-user copy; empty for a program built for the system layout when the
// user has no configuration folder, as nothing is written beside a packaged program. For the
// copy, its folder is made ready first and opened once (PreparePrivateFolder), and the copy is
// then named by that open folder, which nothing looks up by path again: missing folders are
// created with mode 0700, a folder of the user's that others may use is made 0700 with one line
// on standard error saying so, and root creates nothing in another user's folder. A copy not
// made yet starts as the bytes of the file beside the executable, so that a write changes one
// key there and keeps everything else. Throws EIniFileException, and nothing is written there:
//   "Unable to write to <folder>" when the copy's folder is a symbolic link, no folder or
//   another user's;
//   "Unable to write to <copy>: <folder> may be written by others" (or "belongs to another
//   user") when a folder between the home folder and the copy's could be changed by someone
//   else, who could then swap the copy's folder for one of theirs;
//   "Unable to write to <copy>" when its folder is missing and cannot be made.
TProfileFilePlace SettingsFileToWrite(const std::string& fileName);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The profile functions: one key's value text read from, or written to, an INI file. Reading
// never creates or changes a file; writing creates the file, the section or the key as needed and
// changes nothing else, byte for byte (ProfileFileText gives the file conventions,
// ProfileFileStore the way the file is replaced). The file is named by a path, or by its name in
// a folder already open (TProfileFilePlace).

#include "platform/ProfileFileStore.h"

#include <cstddef>
#include <string>

// The value text of `key` in `section` of `file`, or `defaultValue` when the file is missing,
// unreadable or no regular file, or holds no such section or key. Like any text put into a buffer
// of `bufferSize` characters, the answer keeps at most bufferSize - 1 of them. `unreadable`, when
// given, tells whether the default stands for a file that is there but could not be read (held
// locked too long, an I/O error), rather than for one that is not there or lacks the key.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    std::size_t bufferSize, const TProfileFilePlace& file, bool* unreadable = nullptr);

// Sets `key` in `section` of `file` to `value`. Returns false when the file could not be written
// or the texts would not make a single key line (see IsWritableProfileEntry); the file is then
// unchanged.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const TProfileFilePlace& file);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TIniFile: an INI file named at construction, read and written one key at a time through the
// profile functions. Making one only remembers the name (or the name in a folder already open);
// each call reads or writes the file anew, so nothing is cached and destroying the object has
// nothing left to flush.

#include "platform/ProfileFileStore.h"

#include <cstddef>
#include <string>

class TIniFile {
public:
    // Characters of the buffer that a value text is fetched into; longer values are cut short.
    static constexpr std::size_t kValueBufferSize = 2048;

    explicit TIniFile(TProfileFilePlace file);
    ~TIniFile();

    const std::string& FileName() const { return FFile.path; }

    // The key's value text read as an integer (see IntegerText.h): non-zero is true, zero is
    // false. A missing file, section or key, an empty value or a text that is no 32-bit integer
    // gives `defaultValue`.
    //   "0", "00", "0x0" -> false; "1", "2", "-1", "0x10", "$FF" -> true;
    //   "true", "false", "yes", "1.5", "" -> defaultValue
    // `unreadable`, when given, tells whether a file was there that could not be read.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue,
                  bool* unreadable = nullptr) const;

    // Writes "1" for true and "0" for false as the key's text. Throws EIniFileException
    // "Unable to write to <FileName>" when the file cannot be written; it is then unchanged.
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    TProfileFilePlace FFile;
};

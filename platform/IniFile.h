// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TIniFile: an INI file named at construction, read and written one key at a time through the
// profile functions. Making one only remembers the name; each call reads or writes the file
// anew, so nothing is cached and destroying the object has nothing left to flush.

#include <cstddef>
#include <string>

class TIniFile {
public:
    // Characters of the buffer that a value text is fetched into; longer values are cut short.
    static constexpr std::size_t kValueBufferSize = 2048;

    explicit TIniFile(std::string fileName);
    ~TIniFile();

    const std::string& FileName() const { return fileName_; }

    // The key's value text read as an integer (see IntegerText.h): non-zero is true, zero is
    // false. A missing file, section or key, an empty value or a text that is no 32-bit integer
    // gives `defaultValue`.
    //   "0", "00", "0x0" -> false; "1", "2", "-1", "0x10", "$FF" -> true;
    //   "true", "false", "yes", "1.5", "" -> defaultValue
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Writes "1" for true and "0" for false as the key's text. Throws EIniFileException
    // "Unable to write to <FileName>" when the file cannot be written; it is then unchanged.
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string fileName_;
};

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The text side of profile (INI) files: finding one key's value in a file's bytes and producing
// the bytes with that one value replaced. No file is touched here; ProfileFile does the I/O.
//
// Conventions that users' files rely on:
// - A section line is '[' name ']' (blanks around it and the name do not count; what follows the
//   first ']' is ignored). A key line is name '=' value (blanks around both do not count). Key
//   lines before the first section belong to no section.
// - Section and key names match without regard to ASCII case; bytes above 0x7F match exactly.
// - The first matching section wins, and the first matching key within it; later duplicates are
//   never read or changed.
// - Every other line (comments, blank lines, junk, a '[' without ']') is kept as it is. A line
//   such as "; bChinese=0" is a key named "; bChinese" and so never matches.
// - Lines end with LF or CRLF; lines that are added use the file's first line ending, LF in a
//   file that has none. An added line is always terminated; a last line without a line ending
//   gets one before it.

#include <optional>
#include <string>
#include <string_view>

// The value text of `key` in the first section named `section`, without the blanks around it,
// or nullopt when the section or the key within it is missing.
//   "[Setting]\nbChinese = 0 \n", "setting", "BCHINESE" -> "0"
std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section, std::string_view key);

// `content` with the value of `key` in the first section named `section` set to `value`; every
// other byte stays where it was. A missing key is added after the section's last key line (or
// after its section line); a missing section is added at the end with the key in it.
//   "[Setting]\r\nbChinese=0\r\n" + "1" -> "[Setting]\r\nbChinese=1\r\n"
//   ""                            + "1" -> "[Setting]\nbChinese=1\n"
std::string WithProfileValue(std::string_view content, std::string_view section, std::string_view key,
                             std::string_view value);

// True when the three texts can be written without changing the file's structure: no line break
// or NUL in any of them, no ']' in the section, no '=' in the key and no '[' at its start, and
// names that are not empty and have no blanks around them.
bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value);

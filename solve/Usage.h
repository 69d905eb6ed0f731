// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command line of brimsol-solve as the user reads it: the usage text printed by --help, the
// version line, and the usage error, which says what was wrong and what was expected. A usage
// error ends the program with exit status 2; a calculation that fails ends it with 1.

#include <stdexcept>
#include <string>

inline constexpr int kExitSolved = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A mistake in the command line. The message is one line without the program's name.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of --help, ending in a line break.
const std::string& UsageText();
// "brimsol-solve 2024", ending in a line break.
std::string VersionText();
// The hint printed after a usage error.
inline constexpr char kUsageHint[] = "Try 'brimsol-solve --help' for more information.";

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Field texts of one kind, as users type them and as the program writes them back, for timing
// the reading of a field against the C library on the same texts. The texts are reproducible
// (a fixed seed per kind) and varied within their kind, so no branch is trained on one text.

#include <cstddef>
#include <string>
#include <vector>

enum class TFieldTextKind {
    Integers,       // "7", "40213": 1 to 6 digits
    Decimals,       // "12.5", "0.375", "9999.01234": 2 to 5 digits after the separator
    FifteenDigits,  // "0.333333333333333", "123.456789012346": as the solvers' results are written
    Scientific,     // "4.5123E-17", "7e+3": 1 to 7 digits, exponents -30 ... 30
    SignsAndBlanks, // " -12.5 ", "+7", "  -0.25": a sign, blanks before or after
    Mixed,          // all of the above, interleaved at random
    LongDigits,     // "31415926535897932384626.43": 20 to 30 significant digits, 0 to 22 after the separator
};

inline constexpr TFieldTextKind AllFieldTextKinds[] = {
    TFieldTextKind::Integers,       TFieldTextKind::Decimals, TFieldTextKind::FifteenDigits, TFieldTextKind::Scientific,
    TFieldTextKind::SignsAndBlanks, TFieldTextKind::Mixed,    TFieldTextKind::LongDigits,
};

// A short name for benchmark names and tables: "integers", "decimals", "15-digit", ...
const char* FieldTextKindName(TFieldTextKind kind);

// `count` texts of the kind, separator '.'.
std::vector<std::string> MakeFieldTexts(TFieldTextKind kind, std::size_t count);

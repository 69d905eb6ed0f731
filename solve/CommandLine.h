// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command line taken apart: the quantity to solve, the values given for the others (as
// texts, read later) and the options. Everything that can be checked without reading a value is
// checked here; each mistake is a TUsageError that says what was wrong and what was expected.
//   {"T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"} -> Unknown T, four values
//   {"T", "V0=10"}                               -> TUsageError "Vmax is missing: ..."

#include "solve/Quantity.h"

#include <optional>
#include <string>
#include <vector>

struct TGivenValue {
    TQuantity Quantity;
    std::string Text;     // what follows the '='
    std::string Argument; // the whole argument, for messages
};

enum class TLanguage { English, Chinese };

struct TCommandLine {
    bool Help = false;    // --help: nothing else is checked
    bool Version = false; // --version: likewise
    TQuantity Unknown = TQuantity::T;
    std::vector<TGivenValue> Given; // in the order given; Vin and Vout may repeat
    std::optional<std::string> Unit;
    std::optional<std::string> Start;
    std::optional<TLanguage> Language;
    bool Exact = false;
    bool Explain = false;
    bool Json = false;
    bool Quiet = false;
};

// `arguments` without the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// True when --json or -j is among the arguments, so that even a usage error is reported as JSON.
bool AsksForJson(const std::vector<std::string>& arguments);

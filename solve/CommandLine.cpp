// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/CommandLine.h"

#include "solve/Usage.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr char kExpectedQuantities[] = "T, V0, Vmax, Vout or Vin";

enum class TOption { Unit, Start, Lang, Exact, Explain, Json, Quiet, Help, Version };

struct TOptionName {
    std::string_view Long;
    std::string_view Short;
    TOption Option;
    std::string_view ValueExample; // empty: takes no value
};

constexpr std::array<TOptionName, 9> kOptions{{
    {"--unit", "-u", TOption::Unit, "--unit h:min, --unit gal, --unit L/min"},
    {"--start", "-s", TOption::Start, "--start 18:30 or --start '2024-06-01 18:30'"},
    {"--lang", "-l", TOption::Lang, "--lang en or --lang zh"},
    {"--exact", "-e", TOption::Exact, ""},
    {"--explain", "-x", TOption::Explain, ""},
    {"--json", "-j", TOption::Json, ""},
    {"--quiet", "-q", TOption::Quiet, ""},
    {"--help", "-h", TOption::Help, ""},
    {"--version", "-V", TOption::Version, ""},
}};

const TOptionName* FindOption(std::string_view name)
{
    for (const TOptionName& option : kOptions)
        if (name == option.Long || name == option.Short)
            return &option;
    return nullptr;
}

[[noreturn]] void Fail(const std::string& message)
{
    throw TUsageError(message);
}

TLanguage LanguageNamed(const std::string& name)
{
    if (name == "en")
        return TLanguage::English;
    if (name == "zh")
        return TLanguage::Chinese;
    Fail("unknown language '" + name + "' for --lang: expected en or zh");
}

void SetOption(TCommandLine& line, TOption option, const std::string& value)
{
    switch (option) {
    case TOption::Unit:
        line.Unit = value;
        break;
    case TOption::Start:
        line.Start = value;
        break;
    case TOption::Lang:
        line.Language = LanguageNamed(value);
        break;
    case TOption::Exact:
        line.Exact = true;
        break;
    case TOption::Explain:
        line.Explain = true;
        break;
    case TOption::Json:
        line.Json = true;
        break;
    case TOption::Quiet:
        line.Quiet = true;
        break;
    case TOption::Help:
        line.Help = true;
        break;
    case TOption::Version:
        line.Version = true;
        break;
    }
}

TQuantity UnknownNamed(const std::string& argument)
{
    if (argument.find('=') != std::string::npos)
        Fail("the first argument names the quantity to solve (" + std::string(kExpectedQuantities) + "), not '"
             + argument + "'");
    const std::optional<TQuantity> quantity = QuantityNamed(argument);
    if (!quantity)
        Fail("unknown quantity to solve '" + argument + "': expected " + kExpectedQuantities);
    return *quantity;
}

TGivenValue GivenValueOf(const std::string& argument)
{
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos)
        Fail("'" + argument + "' has no '=': expected NAME=VALUE, e.g. V0=10");
    const std::string name = argument.substr(0, equals);
    const std::optional<TQuantity> quantity = QuantityNamed(name);
    if (!quantity)
        Fail("unknown quantity '" + name + "' in '" + argument + "': expected V0, Vmax, Vout, Vin or T");
    return {*quantity, argument.substr(equals + 1), argument};
}

bool MayRepeat(TQuantity quantity)
{
    return quantity == TQuantity::Vin || quantity == TQuantity::Vout;
}

// The option at arguments[i], with its value where it takes one: --unit=h or --unit h, -u h or -uh.
// Returns the index of the last argument it takes, i + 1 when its value is the next one.
std::size_t ReadOption(TCommandLine& line, const std::vector<std::string>& arguments, std::size_t i)
{
    const std::string& argument = arguments[i];
    const bool isLong = argument.rfind("--", 0) == 0;
    const std::size_t equals = isLong ? argument.find('=') : std::string::npos;
    const TOptionName* shortWithValue = isLong ? nullptr : FindOption(argument.substr(0, 2));
    const std::size_t attached = shortWithValue && !shortWithValue->ValueExample.empty() ? 2 : std::string::npos;
    const std::string name = argument.substr(0, std::min(equals, attached));
    const TOptionName* option = FindOption(name);
    if (!option)
        Fail("unknown option '" + name + "'");
    std::string value;
    if (option->ValueExample.empty()) {
        if (equals != std::string::npos)
            Fail("option '" + name + "' takes no value");
    } else if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
    } else if (attached != std::string::npos && argument.size() > attached) {
        value = argument.substr(attached);
    } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
    } else {
        Fail("option '" + name + "' needs a value, e.g. " + std::string(option->ValueExample));
    }
    SetOption(line, option->Option, value);
    return i;
}

// The operands in order: the quantity to solve, then NAME=VALUE for each of the others.
void ReadOperands(TCommandLine& line, const std::vector<std::string>& operands)
{
    if (operands.empty())
        Fail(std::string("no quantity to solve: expected ") + kExpectedQuantities
             + ", then the other four as NAME=VALUE");
    line.Unknown = UnknownNamed(operands.front());
    for (std::size_t i = 1; i < operands.size(); ++i)
        line.Given.push_back(GivenValueOf(operands[i]));
}

void CheckValues(const TCommandLine& line)
{
    for (std::size_t i = 0; i < line.Given.size(); ++i) {
        const TGivenValue& value = line.Given[i];
        const std::string name(QuantityName(value.Quantity));
        if (value.Quantity == line.Unknown)
            Fail(name + " is the quantity to solve; it takes no value ('" + value.Argument + "')");
        if (MayRepeat(value.Quantity))
            continue;
        for (std::size_t j = 0; j < i; ++j)
            if (line.Given[j].Quantity == value.Quantity)
                Fail(name + " is given twice ('" + line.Given[j].Argument + "' and '" + value.Argument
                     + "'): only Vin and Vout may be given more than once");
    }
    for (TQuantity quantity : kQuantities) {
        if (quantity == line.Unknown)
            continue;
        const bool given = std::any_of(line.Given.begin(), line.Given.end(),
                                       [quantity](const TGivenValue& value) { return value.Quantity == quantity; });
        if (!given)
            Fail(std::string(QuantityName(quantity)) + " is missing: give it as " + std::string(QuantityName(quantity))
                 + "=VALUE; solving for " + std::string(QuantityName(line.Unknown))
                 + " needs the other four quantities");
    }
}

void CheckOptions(const TCommandLine& line)
{
    if (line.Quiet && line.Json)
        Fail("--quiet and --json do not go together: choose the value alone or the JSON object");
    if (line.Quiet && line.Explain)
        Fail("--quiet and --explain do not go together: choose the value alone or the worked solution");
}

} // namespace

bool AsksForJson(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--json" || argument == "-j")
            return true;
    }
    return false;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    TCommandLine line;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else {
            i = ReadOption(line, arguments, i);
            if (line.Help || line.Version)
                return line;
        }
    }
    ReadOperands(line, operands);
    CheckValues(line);
    CheckOptions(line);
    return line;
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Units.h"

#include "solve/Usage.h"

#include <algorithm>
#include <cctype>

namespace {

mpq_class Ratio(unsigned long numerator, unsigned long denominator)
{
    mpq_class ratio(numerator, denominator);
    ratio.canonicalize(); // GMP compares only fractions in lowest terms
    return ratio;
}

const std::vector<TUnit>& Units()
{
    static const std::vector<TUnit> units{
        {"L", TDimension::Volume, 1},
        {"l", TDimension::Volume, 1},
        {"mL", TDimension::Volume, Ratio(1, 1000)},
        {"ml", TDimension::Volume, Ratio(1, 1000)},
        {"m3", TDimension::Volume, 1000},
        {"m³", TDimension::Volume, 1000},
        {"gal", TDimension::Volume, Ratio(3785411784, 1000000000)},
        {"imp-gal", TDimension::Volume, Ratio(454609, 100000)},
        {"ft3", TDimension::Volume, Ratio(28316846592, 1000000000)},
        {"s", TDimension::Time, 1},
        {"min", TDimension::Time, 60},
        {"h", TDimension::Time, 3600},
        {"d", TDimension::Time, 86400},
    };
    return units;
}

constexpr std::string_view kFillsPrefix = "fills:";
constexpr std::string_view kEmptiesPrefix = "empties:";

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The longest unit of `dimension` that `text` ends with, or null.
const TUnit* UnitAtEnd(std::string_view text, TDimension dimension)
{
    const TUnit* found = nullptr;
    for (const TUnit& unit : Units())
        if (unit.Dimension == dimension && EndsWith(text, unit.Name)
            && (!found || unit.Name.size() > found->Name.size()))
            found = &unit;
    return found;
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// A letter other than the 'e' or 'E' of an exponent.
bool HasLetter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return IsLetter(c) && c != 'e' && c != 'E'; });
}

[[noreturn]] void UnknownRateUnit(const std::string& text)
{
    throw TUsageError("'" + text + "' is not a rate that is known: expected VOLUME/TIME with volumes L, mL, m3, gal, "
                      + "imp-gal, ft3 and times s, min, h, d, e.g. 15L/min");
}

// The parts after the first of a time with several: no sign of their own (a sign before the
// first part is the sign of the whole), and, written as a clock, fewer than 60 minutes or
// seconds. A typo such as 2:75 or 1h-20min is refused rather than read as something else.
void CheckLaterParts(const std::string& text, const std::vector<TNumberPart>& parts, bool clock)
{
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i].Text;
        const std::size_t first = part.find_first_not_of(' ');
        if (first == std::string::npos)
            continue; // an empty part is the reader's to refuse
        if (part[first] == '+' || part[first] == '-')
            throw TUsageError("'" + text + "' has a sign inside: only the whole time takes one, e.g. -2h30min");
        std::size_t digits = first;
        while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits])))
            ++digits;
        // The whole number before any fraction, without leading zeros, compared as text.
        const std::string whole = part.substr(first, digits - first);
        const std::size_t nonZero = whole.find_first_not_of('0');
        const std::string significant = nonZero == std::string::npos ? "" : whole.substr(nonZero);
        const bool sixtyOrMore = significant.size() > 2 || (significant.size() == 2 && significant >= "60");
        if (clock && sixtyOrMore)
            throw TUsageError("'" + text + "' has " + std::string(i == 1 ? "minutes" : "seconds")
                              + " of 60 or more: expected h:min or h:min:s, e.g. 2:30 or 2:30:15");
    }
}

// "2:30" or "2:30:15": hours, minutes and seconds.
std::vector<TNumberPart> ClockParts(const std::string& text)
{
    std::vector<TNumberPart> parts;
    const char* const names[] = {"h", "min", "s"};
    std::size_t begin = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t colon = text.find(':', begin);
        parts.push_back({text.substr(begin, colon - begin), FindUnit(names[i], TDimension::Time)});
        if (colon == std::string::npos) {
            CheckLaterParts(text, parts, true);
            return parts;
        }
        begin = colon + 1;
    }
    throw TUsageError("'" + text + "' has too many ':': expected h:min or h:min:s, e.g. 2:30 or 2:30:15");
}

// "2h30min", "90min", "1d2h": each part a number and a unit; a text with no time unit at its
// end is one number without a unit.
std::vector<TNumberPart> TimeParts(const std::string& text)
{
    if (text.find(':') != std::string::npos)
        return ClockParts(text);
    std::vector<TNumberPart> parts;
    std::string rest = text;
    while (const TUnit* unit = UnitAtEnd(rest, TDimension::Time)) {
        std::string number = rest.substr(0, rest.size() - unit->Name.size());
        // The number of this part begins after the unit of the part before it, if there is one.
        std::size_t begin = number.size();
        while (begin > 0 && !IsLetter(number[begin - 1]))
            --begin;
        const std::string before = number.substr(0, begin);
        if (begin == 0 || !UnitAtEnd(before, TDimension::Time)) {
            parts.insert(parts.begin(), {number, unit});
            // From the largest unit down, each once: 1d2h30min, not 30min2h or 1h2h.
            for (std::size_t i = 1; i < parts.size(); ++i)
                if (parts[i].Unit->Factor >= parts[i - 1].Unit->Factor)
                    throw TUsageError("'" + text + "' does not go from the largest unit down, each once: "
                                      + "expected e.g. 2h30min or 1d2h");
            CheckLaterParts(text, parts, false);
            return parts;
        }
        parts.insert(parts.begin(), {number.substr(begin), unit});
        rest = before;
    }
    // No unit at all: a plain number, read (or refused) as the window reads a field.
    parts.push_back({rest, nullptr});
    return parts;
}

} // namespace

const TUnit* FindUnit(std::string_view name, TDimension dimension)
{
    for (const TUnit& unit : Units())
        if (unit.Dimension == dimension && unit.Name == name)
            return &unit;
    return nullptr;
}

const TUnit& Litre()
{
    return Units().front();
}

const TUnit& Hour()
{
    return *FindUnit("h", TDimension::Time);
}

TRateUnit ParseRateUnit(const std::string& text, const std::string& what)
{
    const std::size_t slash = text.rfind('/');
    const TUnit* volume = FindUnit(text.substr(0, slash), TDimension::Volume);
    const TUnit* time = slash == std::string::npos ? nullptr : FindUnit(text.substr(slash + 1), TDimension::Time);
    if (!volume || !time)
        throw TUsageError("'" + text + "' is not a rate unit for " + what
                          + ": expected VOLUME/TIME, e.g. L/min, m3/h, gal/h");
    return {volume, time};
}

TValueText ParseValueText(const std::string& text)
{
    TValueText value;
    if (text.rfind(kFillsPrefix, 0) == 0 || text.rfind(kEmptiesPrefix, 0) == 0) {
        const bool fills = text.rfind(kFillsPrefix, 0) == 0;
        value.Form = fills ? TValueForm::Fills : TValueForm::Empties;
        value.Parts = TimeParts(text.substr((fills ? kFillsPrefix : kEmptiesPrefix).size()));
        return value;
    }
    // A '/' is never part of a number: the value is a rate, or a mistake in one.
    if (const std::size_t slash = text.rfind('/'); slash != std::string::npos) {
        value.Form = TValueForm::Rate;
        value.RateTime = FindUnit(text.substr(slash + 1), TDimension::Time);
        const std::string volume = text.substr(0, slash);
        const TUnit* unit = UnitAtEnd(volume, TDimension::Volume);
        if (!value.RateTime || (!unit && HasLetter(volume)))
            UnknownRateUnit(text);
        value.Parts.push_back({unit ? volume.substr(0, volume.size() - unit->Name.size()) : volume, unit});
        return value;
    }
    if (const TUnit* unit = UnitAtEnd(text, TDimension::Volume)) {
        value.Form = TValueForm::Volume;
        value.Parts.push_back({text.substr(0, text.size() - unit->Name.size()), unit});
        return value;
    }
    value.Parts = TimeParts(text);
    value.Form = value.Parts.front().Unit ? TValueForm::Time : TValueForm::Number;
    return value;
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Answer.h"

#include "calc/QuantityText.h"
#include "platform/FloatingPoint.h"
#include "solve/ExactNumber.h"
#include "solve/Usage.h"

namespace {

constexpr long kSecondsPerMinute = 60;
constexpr long kSecondsPerHour = 3600;
constexpr long kLongestClockHours = 1000000;

const char* KindName(TKind kind)
{
    switch (kind) {
    case TKind::Volume:
        return "a volume";
    case TKind::Rate:
        return "a rate";
    case TKind::Time:
        break;
    }
    return "a time";
}

const char* ExpectedUnits(TKind kind)
{
    switch (kind) {
    case TKind::Volume:
        return "L, mL, m3, gal, imp-gal or ft3";
    case TKind::Rate:
        return "VOLUME/TIME such as L/min, m3/h or gal/h";
    case TKind::Time:
        break;
    }
    return "s, min, h, d, h:min or h:min:s";
}

[[noreturn]] void WrongUnit(const TProblem& problem, const std::string& unit)
{
    const TKind kind = KindOf(problem.Unknown);
    throw TUsageError("--unit " + unit + " is not a unit for " + std::string(QuantityName(problem.Unknown)) + ", "
                      + KindName(kind) + ": expected " + ExpectedUnits(kind));
}

[[noreturn]] void NothingToConvert(const TProblem& problem, const std::string& unit, const char* what)
{
    throw TUsageError("--unit " + unit + " needs " + what + " with a unit among the values, to convert "
                      + std::string(QuantityName(problem.Unknown)) + " from");
}

// Hours as a whole number of seconds or minutes, the half away from zero.
mpz_class Rounded(const mpq_class& value)
{
    const mpq_class half = value + mpq_class(value < 0 ? -1 : 1, 2);
    return mpz_class(half.get_num() / half.get_den()); // truncates towards zero
}

} // namespace

std::string WorkingUnitName(const TProblem& problem, TQuantity quantity)
{
    const TUnit* volume = problem.Units.Volume;
    const TUnit* time = problem.Units.Time;
    switch (KindOf(quantity)) {
    case TKind::Volume:
        return volume ? std::string(volume->Name) : "";
    case TKind::Rate:
        if (!time)
            return "";
        return (volume ? std::string(volume->Name) + "/" : "per ") + std::string(time->Name);
    case TKind::Time:
        break;
    }
    return time ? std::string(time->Name) : "";
}

TAnswerUnit ChooseAnswerUnit(const TProblem& problem, const std::optional<std::string>& unit)
{
    const TUnit* volume = problem.Units.Volume;
    const TUnit* time = problem.Units.Time;
    const TKind kind = KindOf(problem.Unknown);
    TAnswerUnit answer;
    if (!unit) {
        answer.Name = WorkingUnitName(problem, problem.Unknown);
        if (kind == TKind::Time && time) {
            answer.Name = "h";
            answer.FromWorking = time->Factor / Hour().Factor;
            answer.Clock = TClockForm::Seconds;
        }
        return answer;
    }
    answer.Name = *unit;
    switch (kind) {
    case TKind::Volume: {
        const TUnit* target = FindUnit(*unit, TDimension::Volume);
        if (!target)
            WrongUnit(problem, *unit);
        if (!volume)
            NothingToConvert(problem, *unit, "a volume");
        answer.FromWorking = volume->Factor / target->Factor;
        return answer;
    }
    case TKind::Rate: {
        if (unit->find('/') == std::string::npos)
            WrongUnit(problem, *unit);
        const TRateUnit target = ParseRateUnit(*unit, "--unit");
        if (!volume || !time)
            NothingToConvert(problem, *unit, "a volume and a time");
        answer.FromWorking = volume->Factor / target.Volume->Factor * target.Time->Factor / time->Factor;
        return answer;
    }
    case TKind::Time:
        break;
    }
    const TUnit* target = FindUnit(*unit, TDimension::Time);
    if (*unit == "h:min" || *unit == "h:min:s") {
        target = &Hour();
        answer.Name = "h";
        answer.Clock = *unit == "h:min" ? TClockForm::Minutes : TClockForm::Seconds;
    }
    if (!target)
        WrongUnit(problem, *unit);
    if (!time)
        NothingToConvert(problem, *unit, "a time");
    answer.FromWorking = time->Factor / target->Factor;
    return answer;
}

TAnswer MakeAnswer(const TProblem& problem, const TSolution& solution, const TAnswerUnit& unit)
{
    TAnswer answer;
    answer.Quantity = problem.Unknown;
    answer.Unit = unit;
    answer.Draining = solution.Draining;
    answer.Value = solution.Value;
    if (unit.FromWorking != 1) {
        answer.Value = StoreQuantity(FpMul(solution.Value, ExtendedRatio(unit.FromWorking)));
    }
    if (solution.Exact)
        answer.Exact = *solution.Exact * unit.FromWorking;
    return answer;
}

std::string ValueText(const TAnswer& answer)
{
    return QuantityToText(answer.Value);
}

std::string DurationText(const mpq_class& hours, TClockForm form)
{
    const bool seconds = form == TClockForm::Seconds;
    mpz_class total = Rounded(hours * (seconds ? kSecondsPerHour : kSecondsPerHour / kSecondsPerMinute));
    std::string text = total < 0 ? "-" : "";
    total = abs(total);
    const long perHour = seconds ? kSecondsPerHour : kSecondsPerHour / kSecondsPerMinute;
    const mpz_class h = total / perHour;
    const mpz_class min = total % perHour / (seconds ? kSecondsPerMinute : 1);
    const mpz_class s = seconds ? mpz_class(total % kSecondsPerMinute) : mpz_class(0);
    std::string parts;
    const auto add = [&parts](const mpz_class& n, const char* name) {
        if (n == 0)
            return;
        parts += (parts.empty() ? "" : " ") + n.get_str() + " " + name;
    };
    add(h, "h");
    add(min, "min");
    add(s, "s");
    if (parts.empty())
        return seconds ? "0 s" : "0 min";
    return text + parts;
}

std::string AnswerValueText(const TAnswer& answer)
{
    if (answer.Unit.Clock != TClockForm::None) {
        // The clock form of the exact time when there is one; the window's number otherwise.
        // A million hours and more are a number of hours, not a reading of a clock.
        const mpq_class hours = answer.Exact ? *answer.Exact : mpq_class(answer.Value);
        if (abs(hours) < kLongestClockHours)
            return DurationText(hours, answer.Unit.Clock);
    }
    const std::string value = ValueText(answer);
    return answer.Unit.Name.empty() ? value : value + " " + answer.Unit.Name;
}

std::string ExactAnswerText(const TAnswer& answer)
{
    if (!answer.Exact)
        return AnswerValueText(answer);
    std::string text = FractionText(*answer.Exact);
    if (!answer.Unit.Name.empty())
        text += " " + answer.Unit.Name;
    if (answer.Unit.Clock != TClockForm::None) {
        // A whole number of hours reads the same both ways: "T = 6 h", not "T = 6 h = 6 h".
        const std::string duration = DurationText(*answer.Exact, answer.Unit.Clock);
        if (duration != text)
            text += " = " + duration;
    }
    return text;
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Report.h"

#include "calc/QuantityText.h"
#include "solve/ExactNumber.h"
#include "solve/FailureText.h"
#include "solve/JsonObject.h"
#include "solve/Solving.h"
#include "solve/Wording.h"

namespace {

// Ten thousand years: beyond them a calendar date means nothing.
constexpr long kLongestClockSeconds = 315576000000;

std::string ClockLine(const TReport& report, const TWording& wording, TLanguage language)
{
    if (!report.Clock)
        return std::string(wording.NoClock) + "\n";
    const TClockTime& clock = *report.Clock;
    const std::string day = clock.DaysLater == 0 ? wording.Today
        : clock.DaysLater == 1                   ? wording.Tomorrow
                                                 : wording.OnDate + clock.Date;
    const std::string label = report.Answer.Draining ? wording.DrainedAt : wording.FullAt;
    if (language == TLanguage::Chinese)
        return label + day + " " + clock.Time + "（" + clock.Zone + "）\n";
    return label + clock.Time + " " + day + " (" + clock.Zone + ")\n";
}

std::string ClassOf(const Exception& failure)
{
    if (dynamic_cast<const ECheckFailed*>(&failure))
        return "check";
    if (dynamic_cast<const EConvertError*>(&failure))
        return "EConvertError";
    if (dynamic_cast<const EOverflow*>(&failure))
        return "EOverflow";
    if (dynamic_cast<const EZeroDivide*>(&failure))
        return "EZeroDivide";
    if (dynamic_cast<const EInvalidOp*>(&failure))
        return "EInvalidOp";
    return "Exception";
}

} // namespace

std::string TextReport(const TReport& report, const TCommandLine& line, TLanguage language, char separator)
{
    const TWording& wording = WordingFor(language);
    const TAnswer& answer = report.Answer;
    const std::string name(QuantityName(answer.Quantity));
    if (line.Quiet)
        return AnswerValueText(answer) + "\n";

    std::string text;
    if (!report.Explanation.empty())
        text += report.Explanation;
    else
        text += name + " = " + (line.Exact ? ExactAnswerText(answer) : AnswerValueText(answer)) + "\n";
    if (answer.Draining && report.Explanation.empty())
        text += std::string(wording.Draining) + "\n";
    if (line.Exact) {
        if (!answer.Exact) {
            text += std::string(wording.NoExact) + "\n";
        } else {
            const std::string value = ValueText(answer);
            const std::string unit = answer.Unit.Name.empty() ? "" : " " + answer.Unit.Name;
            const std::string exact = FifteenDigitText(*answer.Exact, separator);
            text += wording.FifteenDigits + name + " = " + value + unit;
            text += exact == value ? std::string(wording.SameAsExact)
                                   : wording.DiffersFrom + exact + unit + wording.DiffersEnd;
            text += "\n";
        }
    }
    if (report.ClockAsked)
        text += ClockLine(report, wording, language);
    return text;
}

std::string JsonReport(const TReport& report, const TCommandLine& line)
{
    SetDecimalSeparator('.');
    const TAnswer& answer = report.Answer;
    TJsonObject json;
    json.Add("quantity", std::string(QuantityName(answer.Quantity)));
    json.Add("value", ValueText(answer));
    json.Add("unit", answer.Unit.Name);
    json.Add("text", AnswerValueText(answer));
    if (answer.Exact) {
        const std::string exact = FifteenDigitText(*answer.Exact, '.');
        json.Add("exact", FractionText(*answer.Exact));
        json.Add("exact_value", exact);
        json.Add("exact_differs", exact != ValueText(answer));
    } else {
        json.AddNull("exact");
        json.AddNull("exact_value");
        json.AddNull("exact_differs");
    }
    json.Add("draining", answer.Draining);
    if (report.Clock)
        json.Add("full_at", report.Clock->Iso);
    else
        json.AddNull("full_at");
    if (line.Explain)
        json.Add("explanation", report.Explanation);
    return json.Text() + "\n";
}

std::string FailureReport(const Exception& failure, TLanguage language)
{
    std::string text = FailureText(failure) + "\n";
    if (const auto* check = dynamic_cast<const ECheckFailed*>(&failure))
        text += std::string(RefusalText(WordingFor(language), check->Reason)) + "\n";
    return text;
}

std::string JsonFailure(const Exception& failure, const TCommandLine& line, TLanguage language)
{
    TJsonObject error;
    error.Add("class", ClassOf(failure));
    error.Add("message", FailureText(failure));
    if (const auto* check = dynamic_cast<const ECheckFailed*>(&failure))
        error.Add("reason", RefusalText(WordingFor(language), check->Reason));
    TJsonObject json;
    json.Add("quantity", std::string(QuantityName(line.Unknown)));
    json.Add("error", error);
    return json.Text() + "\n";
}

std::string JsonUsageError(const std::string& message)
{
    TJsonObject error;
    error.Add("class", "usage");
    error.Add("message", message);
    TJsonObject json;
    json.Add("error", error);
    return json.Text() + "\n";
}

std::optional<long long> SecondsToClock(const TProblem& problem, const TSolution& solution)
{
    const bool solved = problem.Unknown == TQuantity::T;
    const mpq_class hoursOrUnits =
        solved ? (solution.Exact ? *solution.Exact : mpq_class(solution.Value)) : problem.Exact[IndexOf(TQuantity::T)];
    const mpq_class seconds = hoursOrUnits * problem.Units.Time->Factor;
    if (seconds < 0 || seconds > kLongestClockSeconds)
        return std::nullopt;
    const mpq_class rounded = seconds + mpq_class(1, 2);
    return mpz_class(rounded.get_num() / rounded.get_den()).get_si();
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// brimsol-solve: the pool problem from the command line. Parse, solve, print:
//   exit 0  solved          the answer on standard output
//   exit 1  the calculation failed: the window's message on standard error
//   exit 2  a usage error: what was wrong and what was expected, on standard error

#include "calc/QuantityText.h"
#include "platform/FloatingPoint.h"
#include "solve/Answer.h"
#include "solve/ClockTime.h"
#include "solve/CommandLine.h"
#include "solve/Explanation.h"
#include "solve/Locale.h"
#include "solve/Problem.h"
#include "solve/Report.h"
#include "solve/Solving.h"
#include "solve/Usage.h"

#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

int UsageFailure(const std::string& message, bool json)
{
    if (json)
        std::cout << JsonUsageError(message);
    std::cerr << "brimsol-solve: " << message << "\n" << kUsageHint << "\n";
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    InitFloatingPoint();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool json = AsksForJson(arguments);

    // Parse: the command line, then the forms of the values, the answer's unit and the start;
    // every usage error comes before any number is read.
    TCommandLine line;
    TProblem problem;
    TAnswerUnit unit;
    std::optional<std::time_t> start;
    try {
        line = ParseCommandLine(arguments);
        if (line.Help) {
            std::cout << UsageText();
            return kExitSolved;
        }
        if (line.Version) {
            std::cout << VersionText();
            return kExitSolved;
        }
        problem = ParseProblem(line);
        unit = ChooseAnswerUnit(problem, line.Unit);
        if (line.Start) {
            if (!problem.Units.Time)
                throw TUsageError("--start needs times with a unit: give T or a rate with one, e.g. T=5h or 15L/min");
            start = ParseStartTime(*line.Start, std::time(nullptr));
        }
    } catch (const TUsageError& e) {
        return UsageFailure(e.what(), json);
    }
    const TLanguage language = line.Language.value_or(LocaleLanguage());
    const char separator = LocaleDecimalSeparator();
    SetDecimalSeparator(separator);

    // Solve: read the numbers as the window reads its fields, then the window's operation.
    TReport report;
    TSolution solution;
    try {
        ReadValues(problem, separator);
        solution = Solve(problem);
        report.Answer = MakeAnswer(problem, solution, unit);
    } catch (const Exception& e) {
        if (json)
            std::cout << JsonFailure(e, line, language);
        std::cerr << FailureReport(e, language);
        return kExitFailed;
    }

    // Print: the answer and what was asked for beside it; JSON writes its numbers with '.'.
    const char outputSeparator = json ? '.' : separator;
    SetDecimalSeparator(outputSeparator);
    report.ClockAsked = start.has_value();
    if (start)
        if (const std::optional<long long> seconds = SecondsToClock(problem, solution))
            report.Clock = ClockTimeAfter(*start, *seconds);
    if (line.Explain)
        report.Explanation = Explanation(problem, solution, report.Answer, language, outputSeparator);
    std::cout << (json ? JsonReport(report, line) : TextReport(report, line, language, separator));
    return kExitSolved;
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the solver prints: the answer with its notes (draining, the exact fraction, the clock
// time, the worked solution) as lines of text or as one JSON object, and the failures.
//
// Lines of text (the window's number, written with the locale's separator):
//   T = 5
//   T = 12/5 h = 2 h 24 min              with --exact, then
//   15 digits: T = 2.4 h (the exact value rounded)
//   full at 20:54 today (CET)            with --start
// JSON, on one line, numbers with '.':
//   {"quantity":"T","value":"5","unit":"","text":"5","exact":"5","exact_value":"5",
//    "exact_differs":false,"draining":false,"full_at":null}
// A failure: {"quantity":"T","error":{"class":"EConvertError","message":"..."}}.

#include "platform/Exceptions.h"
#include "solve/Answer.h"
#include "solve/ClockTime.h"
#include "solve/CommandLine.h"

#include <optional>
#include <string>

struct TReport {
    TAnswer Answer;
    std::optional<TClockTime> Clock; // --start, T neither negative nor too long
    bool ClockAsked = false;
    std::string Explanation; // --explain
};

// Lines of text; `separator` is the one the window writes with.
std::string TextReport(const TReport& report, const TCommandLine& line, TLanguage language, char separator);
// The JSON object and a line break. The process's separator is '.' while it is written.
std::string JsonReport(const TReport& report, const TCommandLine& line);

// The failure's message (FailureText) and, for a refused check, the reason in words.
std::string FailureReport(const Exception& failure, TLanguage language);
std::string JsonFailure(const Exception& failure, const TCommandLine& line, TLanguage language);
std::string JsonUsageError(const std::string& message);

// The seconds from the start to the answer's time, for the clock, rounded to the second;
// none when T is negative or longer than ten thousand years.
std::optional<long long> SecondsToClock(const TProblem& problem, const TSolution& solution);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The answer in the unit asked for (--unit) or, without one, in the units the values used: a
// volume or a rate in the working units, a time as hours, minutes and seconds whenever a value
// carried a time unit. Without any unit the answer is the window's number as it is.
//   --unit h:min  -> "2 h 24 min"     --unit min -> 144 min     --unit L/min, --unit gal

#include "solve/Problem.h"
#include "solve/Solving.h"

#include <gmpxx.h>

#include <optional>
#include <string>

enum class TClockForm { None, Minutes, Seconds };

struct TAnswerUnit {
    std::string Name;          // "" (none), "h", "L/min", "gal"
    mpq_class FromWorking = 1; // the answer in this unit is the working value times this
    TClockForm Clock = TClockForm::None;
};

// Throws TUsageError for a unit that is not one of the unknown's kind, or that the values give
// nothing to convert from ("--unit gal" when no volume carries a unit).
TAnswerUnit ChooseAnswerUnit(const TProblem& problem, const std::optional<std::string>& unit);

// The name of the working unit of a quantity: "L", "L/min", "/h", "" (none).
std::string WorkingUnitName(const TProblem& problem, TQuantity quantity);

struct TAnswer {
    TQuantity Quantity = TQuantity::T;
    TAnswerUnit Unit;
    double Value = 0;               // in Unit; the window's number when no unit is converted
    std::optional<mpq_class> Exact; // in Unit
    bool Draining = false;
};

// The solution in `unit`; converting may overflow (EOverflow).
TAnswer MakeAnswer(const TProblem& problem, const TSolution& solution, const TAnswerUnit& unit);

// The number as the window writes it (QuantityToText, the separator set for the output).
std::string ValueText(const TAnswer& answer);

// A time in hours as "1 h 42 min 51 s", rounded to the second (Seconds) or the minute
// (Minutes), halves away from zero; parts that are zero are left out. 12/5 -> "2 h 24 min",
// 0 -> "0 min" or "0 s", -1/2 -> "-30 min".
std::string DurationText(const mpq_class& hours, TClockForm form);

// What follows "T = ": "5", "2.4 h", "2 h 24 min" ("1E30 h" from a million hours on).
std::string AnswerValueText(const TAnswer& answer);
// The same with the fraction first: "12/5 h = 2 h 24 min", "1/3".
std::string ExactAnswerText(const TAnswer& answer);

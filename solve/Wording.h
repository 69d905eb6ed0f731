// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The words the solver says around the numbers, in English and in Chinese. The window's own
// messages (conversion, floating point, the Vin > Vout check) are not here: they are the
// window's, in both languages at once, whatever the language chosen.

#include "solve/CommandLine.h"
#include "solve/Solving.h"

struct TWording {
    // Notes on the answer.
    const char* Draining;     // a draining pool, after the answer
    const char* EqualRates;   // why there is no T, V0 or Vmax: Vin = Vout
    const char* NeverReaches; // why there is no T: the level falls and never reaches Vmax
    const char* NoTimeToFall; // why there is no V0 or Vmax: the level falls, and T <= 0
    const char* NoExact;      // the exact relation has no solution
    // --exact.
    const char* FifteenDigits; // before the 15-digit value
    const char* SameAsExact;   // the 15-digit value is the exact one rounded
    const char* DiffersFrom;   // before the exact value rounded to 15 digits, when they differ
    const char* DiffersEnd;    // after it
    // --start.
    const char* FullAt;    // the clock time the pool is full
    const char* DrainedAt; // the clock time a draining pool is down to Vmax
    const char* Today;
    const char* Tomorrow;
    const char* OnDate;  // before a date
    const char* NoClock; // T is negative: no clock time
    // --explain.
    const char* Relation;
    const char* SolvedFor;
    const char* Given;
    const char* Substituted;
    const char* Step;
    const char* Answer;
    const char* FillsPipe;   // "a pipe filling the pool in"
    const char* EmptiesPipe; // "a drain emptying the pool in"
    const char* DrainsNote;  // Vin - Vout < 0 in the worked solution
    const char* Sum;         // before the sum of several pipes
    const char* Approximately;
};

const TWording& WordingFor(TLanguage language);

// The reason of a refusal in words.
const char* RefusalText(const TWording& wording, TRefusal reason);

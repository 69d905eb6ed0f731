// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The four given quantities read from their texts, twice: as the window reads its fields
// (TextToQuantity, then StoreQuantity, each quantity before the next in the order V0, Vmax,
// Vout, Vin, T), and exactly, as fractions. Values with units are converted into the working
// units: the first volume unit and the first time unit the command line names. With no unit at
// all there is nothing to convert, and the doubles are exactly the window's.
//
// fills:/empties: move the whole pool, the larger of V0 and Vmax, in their time.
//
// A unit used where it does not belong, and fills:/empties: without the capacity, are usage
// errors (TUsageError), found before any number is read. A number that is not one fails with the
// window's failure (EConvertError, EOverflow; the arithmetic of a conversion may raise
// EOverflow, EZeroDivide, EInvalidOp), the first in the reading order.

#include "calc/PoolDatas.h"
#include "solve/CommandLine.h"
#include "solve/Units.h"

#include <gmpxx.h>

#include <array>
#include <string>
#include <vector>

struct TWorkingUnits {
    const TUnit* Volume = nullptr; // null: volumes carry no unit
    const TUnit* Time = nullptr;   // null: times carry no unit
};

// One value as given, for the worked solution: its text, its form and its exact value in the
// working units (for fills:/empties:, the time, in the working time unit).
struct TGivenTerm {
    std::string Text;
    TValueForm Form;
    mpq_class Exact;
};

// A value as the command line gives it, its form recognised.
struct TParsedValue {
    TGivenValue Given;
    TValueText Value;
};

struct TProblem {
    TQuantity Unknown = TQuantity::T;
    std::vector<TParsedValue> Values; // in the order given
    TWorkingUnits Units;
    TPoolDatas Datas{};                           // the given quantities; the unknown is 0
    std::array<mpq_class, 5> Exact;               // the same, exactly
    std::array<std::vector<TGivenTerm>, 5> Terms; // how each was given
    bool AnyUnit = false;                         // some value carried a unit
};

// The quantity that holds the whole pool, which fills:/empties: move: V0 when it is the larger
// (a draining pool starts full), Vmax otherwise and whenever V0 is the unknown. V0 and Vmax are
// read before the rates, so it is known when they are read.
TQuantity WholePool(const TProblem& problem);

// The forms of the values and the working units; throws TUsageError. Nothing is read yet.
TProblem ParseProblem(const TCommandLine& line);
// Reads the numbers into Datas, Exact and Terms; throws the window's failures.
// `separator`: the locale's decimal separator; '.' is read as well.
void ReadValues(TProblem& problem, char separator);

// The number as the window reads it, with '.' accepted when `separator` is another character.
// The failure is the one for the locale's separator.
long double ReadNumber(const std::string& text, char separator);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Units of volume and time with their exact factors, and the forms a value may take on the
// command line. Only the form is recognised here; the numbers stay texts, read later in the
// window's way (and exactly), so that a number that is not one fails with the window's message.
//
// Factors (defined, so exact): 1 L; 1 mL = 1/1000 L; 1 m3 = 1000 L; 1 US gallon = 3.785411784 L;
// 1 imperial gallon = 4.54609 L; 1 ft3 = 28.316846592 L; 1 min = 60 s; 1 h = 3600 s; 1 d = 86400 s.
//
// Forms:
//   "12.5"            a number; its unit is the one the other values of its kind use
//   "12m3" "12 m³"    a volume                 "15L/min" "3.5m3/h" "2/h"   a rate
//   "90min" "2h30min" "1d2h" "2:30" (h:min) "2:30:15" (h:min:s)             a time
//   "fills:3h"        a pipe filling the whole pool in 3 h (a rate of Vmax / 3 h)
//   "empties:6h"      a drain emptying the whole pool in 6 h
// The whole pool is the larger of V0 and Vmax (V0 is the full pool of a draining one).

#include <gmpxx.h>

#include <string>
#include <string_view>
#include <vector>

enum class TDimension { Volume, Time };

struct TUnit {
    std::string_view Name;
    TDimension Dimension;
    mpq_class Factor; // litres or seconds in one of this unit
};

// The unit spelt `name` ("L", "l", "mL", "m3", "m³", "gal", "imp-gal", "ft3"; "s", "min", "h",
// "d"), or null.
const TUnit* FindUnit(std::string_view name, TDimension dimension);
const TUnit& Litre();
const TUnit& Hour();

enum class TValueForm { Number, Volume, Rate, Time, Fills, Empties };

// One number of a value with the unit it carries (null: none).
struct TNumberPart {
    std::string Text;
    const TUnit* Unit = nullptr;
};

struct TValueText {
    TValueForm Form = TValueForm::Number;
    // Number, Volume, Rate: one part (for a rate, the volume unit); Time, Fills, Empties: the
    // parts whose sum is the time ("2h30min": 2 h and 30 min).
    std::vector<TNumberPart> Parts;
    const TUnit* RateTime = nullptr; // Rate: the time unit after '/'
};

// Recognises the form. Throws TUsageError for a unit that is not known ("15L/fortnight").
TValueText ParseValueText(const std::string& text);

// "L/min" as a rate unit: both units, or a usage error naming `what`.
struct TRateUnit {
    const TUnit* Volume;
    const TUnit* Time;
};
TRateUnit ParseRateUnit(const std::string& text, const std::string& what);

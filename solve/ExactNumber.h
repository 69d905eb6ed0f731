// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Exact rational values of the decimal texts the window reads, and their text forms: the
// fraction ("12/5") and the 15-digit form that the window would write for the exact value
// (QuantityToText's rule: 15 significant digits, halves away from zero, fixed notation from
// 0.0001 up to below 1E15, otherwise scientific).

#include <gmpxx.h>

#include <string>

// The exact value of a text that TextToQuantity has accepted, with '.' or `separator` as the
// decimal separator. "1E-5" -> 1/100000, " +.5 " -> 1/2, "1e-400" -> 10^-400 (not zero).
mpq_class ExactDecimal(const std::string& text, char separator);

// "12/5", "-3", "0".
std::string FractionText(const mpq_class& value);

// The exact value rounded to 15 significant digits and written as QuantityToText writes a
// double, with `separator`. 1/3 -> "0.333333333333333", 2/3 -> "0.666666666666667",
// 10^15 -> "1E15", 10^-400 -> "1E-400".
std::string FifteenDigitText(const mpq_class& value, char separator);

// A ratio of units in extended precision: its numerator and denominator are whole numbers below
// 2^64, loaded exactly, so the one division is the only rounding. Larger ones go through double.
long double ExtendedRatio(const mpq_class& ratio);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The text form of a pool quantity: reading the text of a number field into an extended value,
// storing that value into a double quantity, and writing a double back as text. Reading and
// writing use one process-wide decimal separator; there is no thousands separator. Nothing here
// knows about windows or locales: the caller sets the separator.

#include "platform/FloatingPoint.h"

#include <string>

// Reads the whole text of a field. Accepted: blanks (spaces only), an optional sign, digits with
// at most one decimal separator (at least one digit or the separator), an optional exponent
// ("E" or "e", optional sign, digits, reading stops once it reaches 500), blanks.
// Digits are accumulated and scaled in extended precision, every step rounded.
//   " 12.5 " -> 12.5    "+.5" -> 0.5    "." -> 0    "007" -> 7    "1E" -> 1    "-0" -> -0
//   "1E500" -> 1E500 (valid; too large to store)     "1e-4940" -> a tiny value or zero
// Throws EConvertError "'<text>' is not a valid floating point value" (the unchanged text)
// for anything else, and when the value leaves the extended range: "", "  ", "+", "-", "e5",
// "- 1", "1 000", "1,000" (separator '.'), "1.2.3", "0x10", "INF", "NAN", "1e5.5", "\t1",
// "1E4999", "1E5000", "1.2E4932".
long double TextToQuantity(const std::string& text);

// Rounds to the nearest double, ties to even. Throws EOverflow "Floating point overflow" when
// the magnitude is 2^1024 - 2^970 or more; a value below the double range becomes a subnormal
// double or zero ("1e-400" is stored as 0). Inline: a call would cost a good part of reading a
// short field.
inline double StoreQuantity(long double value)
{
    return FpToDouble(value);
}

// Writes a double with at most 15 significant digits, halves rounded away from zero on the
// first 18 digits; fixed notation from 0.0001 up to below 1E15, scientific notation otherwise.
//   5 -> "5"   -2.5 -> "-2.5"   1/3 -> "0.333333333333333"   0.00001 -> "1E-5"
//   1E15 -> "1E15"   1234567890123465 -> "1.23456789012347E15"   -0 -> "0"
//   largest double -> "1.79769313486232E308"   infinity -> "INF", "-INF"   NaN -> "NAN"
std::string QuantityToText(double value);

// Sets the decimal separator for reading and writing; '.' until set.
void SetDecimalSeparator(char c);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A slow exact model of the quantity arithmetic, written from the rules of the text form and the
// solvers and independent of the code under test: every value is an exact GMP rational, and
// every rounding step of the extended format (64-bit significand) or of a double is modelled
// explicitly, with subnormals and overflow. Used to compare the fast code over many inputs.

#include <gmpxx.h>

#include <optional>
#include <string>

namespace ExactReference {

// x rounded to nearest, ties to even; nullopt on overflow (the rounded magnitude would reach
// the format's 2^maxExponent).
std::optional<mpq_class> RoundExtended(const mpq_class& x);
std::optional<mpq_class> RoundDouble(const mpq_class& x);

mpq_class PowerOfTen(long k);         // exact 10^k
mpq_class ExtendedPowerOfTen(long k); // 10^k rounded to the extended format

mpq_class FromLongDouble(long double x); // exact value of a finite argument
mpq_class FromDouble(double x);
double ToDouble(const mpq_class& x); // x must be a double value

// Reading a text. value carries the sign except for zero, whose sign is in negative.
struct TReading {
    bool valid = false;
    mpq_class value;
    bool negative = false;
};
TReading Read(const std::string& text, char separator);

// Writing a finite double.
std::string Write(double value, char separator);

// The five solvers on exact values; nullopt when a step overflows or divides by zero (and
// for 0/0). The bool is the precondition result where there is one.
struct TPool {
    mpq_class V0, Vmax, Vout, Vin, T;
};
struct TSolved {
    bool fault = false; // a floating-point failure
    bool filled = true; // the precondition held
    mpq_class result;   // the target quantity when neither of the above
};
enum class TTarget { FullTime, V0, VMax, Vout, Vin };
TSolved Solve(TTarget target, const TPool& pool);

} // namespace ExactReference

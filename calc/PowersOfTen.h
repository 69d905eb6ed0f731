// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Powers of ten in the extended format, shared by reading and writing quantity texts.
//
// A power 10^n is applied as up to three factors, in this order: 10^(n mod 32), then
// 10^(32 ((n div 32) mod 16)), then 10^(512 (n div 512)); a factor of 1 is skipped. To scale by
// 10^n the value is multiplied by each factor, to scale by 10^-n it is divided by each; every
// step is rounded to the extended format. Each table entry is the exact power of ten rounded to
// the nearest extended value (PowersOfTenTables.cpp, generated from exact integers).
//
// The tables reach 10^(512 * 9); for |n| >= 5120 the last factor is applied as repeated factors
// 10^4608 followed by the remaining 10^(512 r). That keeps the mathematics: a tiny value
// underflows towards zero, a huge one overflows (and the overflow flag says so).
//
// No flags are cleared or tested here: a caller whose scaling can fault brackets it with
// FpTakeFaults().

#include "platform/FloatingPoint.h"

namespace PowersOfTen {

extern const long double Units[32];       // 10^0 ... 10^31
extern const long double Thirties[16];    // 10^(32 i), i = 0 ... 15
extern const long double FiveTwelves[10]; // 10^(512 i), i = 0 ... 9

// A power of ten rounded to the extended format and the sign of (rounded - exact).
struct TDecadeBound {
    long double value;
    int direction;
};
inline constexpr int LowestDecade = -324; // below the smallest subnormal double
inline constexpr int HighestDecade = 309; // above the largest double
extern const TDecadeBound DecadeBounds[HighestDecade - LowestDecade + 1];

// 10^0 ... 10^22, the powers of ten a double holds exactly: the same factors as Units, and
// loading a double costs a fraction of loading an extended value.
inline constexpr unsigned ExactDoublePowerCount = 23;
inline constexpr double ExactDoublePowers[ExactDoublePowerCount] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// One factor of a scaling: multiply for a positive power, divide for a negative one.
inline long double ApplyFactor(long double value, long double factor, bool up)
{
    return up ? FpMulStep(value, factor) : FpDivStep(value, factor);
}

// The last factor, 10^(512 k) for k >= 1, repeated beyond the table.
long double ApplyFiveTwelves(long double value, unsigned long long fiveTwelves, bool up);

// value * 10^n by the factors above. Inline, as both reading and writing scale every value:
// a call would pass the value through memory, and an extended value is slow to load.
inline long double Scale(long double value, long long n)
{
    const bool up = n >= 0;
    // n >= -(2^63 - 1) because the reader builds n from a text length, so the negation is safe.
    const unsigned long long m = up ? static_cast<unsigned long long>(n) : static_cast<unsigned long long>(-n);
    if (m < ExactDoublePowerCount)
        return m == 0 ? value : ApplyFactor(value, ExactDoublePowers[m], up);

    if (const unsigned long long unit = m % 32; unit != 0)
        value = ApplyFactor(value, Units[unit], up);
    if (const unsigned long long thirty = (m / 32) % 16; thirty != 0)
        value = ApplyFactor(value, Thirties[thirty], up);
    if (const unsigned long long fiveTwelves = m / 512; fiveTwelves != 0)
        value = ApplyFiveTwelves(value, fiveTwelves, up);
    return value;
}

// The decimal exponent E with 10^(E - 1) <= magnitude < 10^E, decided exactly, for a finite
// non-zero double magnitude.
int DecimalExponent(double magnitude);

} // namespace PowersOfTen

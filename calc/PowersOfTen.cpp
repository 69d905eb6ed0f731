// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/PowersOfTen.h"

#include "platform/FloatingPoint.h"

#include <cassert>
#include <cmath>

namespace PowersOfTen {

namespace {

constexpr unsigned long long MaxFiveTwelves = 9;

// True when magnitude >= 10^k, exactly: the rounded power differs from the exact one by less
// than half a unit in its last place, so only equality needs the rounding direction.
bool AtLeastPower(long double magnitude, int k)
{
    const TDecadeBound& bound = DecadeBounds[k - LowestDecade];
    if (magnitude != bound.value)
        return magnitude > bound.value;
    return bound.direction >= 0;
}

} // namespace

long double ApplyFiveTwelves(long double value, unsigned long long fiveTwelves, bool up)
{
    // Beyond the table: 10^4608 at a time. Zero, infinity and NaN no longer change: stop there.
    while (fiveTwelves > MaxFiveTwelves && value != 0 && std::isfinite(value)) {
        value = ApplyFactor(value, FiveTwelves[MaxFiveTwelves], up);
        fiveTwelves -= MaxFiveTwelves;
    }
    if (fiveTwelves > MaxFiveTwelves)
        return value;
    return ApplyFactor(value, FiveTwelves[fiveTwelves], up);
}

int DecimalExponent(double magnitude)
{
    assert(std::isfinite(magnitude) && magnitude > 0);
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // magnitude lies in [2^(b-1), 2^b), so log10(magnitude) >= (b - 1) log10(2);
    // 78913 / 2^18 is log10(2) rounded down, close enough that the estimate is at most one low.
    int exponent = (((binaryExponent - 1) * 78913) >> 18) + 1;
    const long double wide = magnitude;
    while (AtLeastPower(wide, exponent))
        ++exponent;
    while (!AtLeastPower(wide, exponent - 1))
        --exponent;
    return exponent;
}

} // namespace PowersOfTen

#include "calc/PowersOfTen.h"

#include "platform/FloatingPoint.h"

#include <cassert>
#include <cmath>

namespace PowersOfTen {

namespace {

constexpr long long MaxFiveTwelves = 9;

// One factor of a scaling: multiply for a positive power, divide for a negative one.
long double Apply(long double value, long double factor, bool up)
{
    return up ? FpMulStep(value, factor) : FpDivStep(value, factor);
}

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

long double ScaleByFactors(long double value, long long n)
{
    const bool up = n >= 0;
    // n >= -(2^63 - 1) because the reader builds n from a text length, so the negation is safe.
    const unsigned long long m = up ? static_cast<unsigned long long>(n) : static_cast<unsigned long long>(-n);

    if (const unsigned long long unit = m % 32; unit != 0)
        value = Apply(value, Units[unit], up);
    if (const unsigned long long thirty = (m / 32) % 16; thirty != 0)
        value = Apply(value, Thirties[thirty], up);
    unsigned long long fiveTwelves = m / 512;
    // Beyond the table: 10^4608 at a time. Zero, infinity and NaN no longer change: stop there.
    while (fiveTwelves > MaxFiveTwelves && value != 0 && std::isfinite(value)) {
        value = Apply(value, FiveTwelves[MaxFiveTwelves], up);
        fiveTwelves -= MaxFiveTwelves;
    }
    if (fiveTwelves > MaxFiveTwelves)
        return value;
    if (fiveTwelves != 0)
        value = Apply(value, FiveTwelves[fiveTwelves], up);
    return value;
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

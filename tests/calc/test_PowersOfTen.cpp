// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/PowersOfTen.h"

#include "ExactReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using ExactReference::ExtendedPowerOfTen;
using ExactReference::FromLongDouble;
using ExactReference::PowerOfTen;

void ExpectCorrectlyRounded(long double entry, long k)
{
    EXPECT_TRUE(FromLongDouble(entry) == ExtendedPowerOfTen(k)) << "10^" << k;
}

TEST(PowersOfTen, EveryScalingEntryIsTheCorrectlyRoundedPower)
{
    // Units, Thirties and FiveTwelves split an exponent as i + 32 * j + 512 * k and so reach 31 +
    // 480 + 4608 = 5119; 1000, for example, is 8 + 32 * 15 + 512.
    for (long i = 0; i < 32; ++i)
        ExpectCorrectlyRounded(PowersOfTen::Units[i], i);
    for (long i = 0; i < long{PowersOfTen::ExactDoublePowerCount}; ++i)
        ExpectCorrectlyRounded(PowersOfTen::ExactDoublePowers[i], i);
    for (long i = 0; i < 16; ++i)
        ExpectCorrectlyRounded(PowersOfTen::Thirties[i], 32 * i);
    for (long i = 0; i < 10; ++i)
        ExpectCorrectlyRounded(PowersOfTen::FiveTwelves[i], 512 * i);
}

TEST(PowersOfTen, DecadeBoundsCarryTheirRoundingDirection)
{
    for (long k = PowersOfTen::LowestDecade; k <= PowersOfTen::HighestDecade; ++k) {
        const auto& bound = PowersOfTen::DecadeBounds[k - PowersOfTen::LowestDecade];
        ExpectCorrectlyRounded(bound.value, k);
        // cmp promises no more than a sign, so it is reduced to 1, 0 or -1; 1 means the stored
        // bound lies above the true power.
        EXPECT_EQ(bound.direction,
                  cmp(FromLongDouble(bound.value), PowerOfTen(k)) > 0       ? 1
                      : cmp(FromLongDouble(bound.value), PowerOfTen(k)) < 0 ? -1
                                                                            : 0)
            << "10^" << k;
    }
}

TEST(PowersOfTen, DecimalExponentAroundEveryPowerOfTen)
{
    // The doubles nearest to each 10^k and their neighbours, where an estimate is easiest to miss.
    for (int k = -323; k <= 308; ++k) {
        const double nearest = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        for (double x : {std::nextafter(nearest, 0.0), nearest,
                         std::nextafter(nearest, std::numeric_limits<double>::infinity())}) {
            // The result e satisfies 10^(e-1) <= x < 10^e. The double nearest to 10^23 lies just
            // below it, so 23 is expected there and not 24.
            const int expected = cmp(FromLongDouble(x), PowerOfTen(k)) >= 0 ? k + 1 : k;
            EXPECT_EQ(PowersOfTen::DecimalExponent(x), expected) << x;
        }
    }
    EXPECT_EQ(PowersOfTen::DecimalExponent(std::numeric_limits<double>::denorm_min()), -323);
    EXPECT_EQ(PowersOfTen::DecimalExponent(std::numeric_limits<double>::max()), 309);
}

TEST(PowersOfTen, ScaleAppliesTheFactorsInOrder)
{
    // 10^33 = 10^1 * 10^32: two rounded steps, in that order.
    const long double expected = PowersOfTen::Units[1] * PowersOfTen::Thirties[1];
    EXPECT_EQ(PowersOfTen::Scale(1, 33), expected);
    EXPECT_EQ(PowersOfTen::Scale(1, -33), 1 / PowersOfTen::Units[1] / PowersOfTen::Thirties[1]);
    EXPECT_EQ(PowersOfTen::Scale(3, 0), 3);
    // Zero has to survive a scale beyond the tables; multiplied by infinity it would become NaN.
    EXPECT_EQ(PowersOfTen::Scale(0, 100000), 0);
    EXPECT_EQ(PowersOfTen::Scale(1, -20000), 0);
    EXPECT_TRUE(std::isinf(PowersOfTen::Scale(1, 20000)));
}

} // namespace

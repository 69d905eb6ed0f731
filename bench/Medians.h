// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The median of a benchmark's rounds and the interval around it, for the start-up benchmarks.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

// The median of `values`; with an even count, the mean of the two in the middle.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ranks of the sorted values between which the median lies with 95 % confidence, whatever
// their distribution: the number of values below the median is binomial (n, 1/2).
inline std::pair<std::size_t, std::size_t> MedianInterval(std::size_t n)
{
    const double half = static_cast<double>(n) / 2;
    const double spread = 0.98 * std::sqrt(static_cast<double>(n));
    const auto low = static_cast<std::size_t>(std::max(0.0, std::floor(half - spread)));
    const auto high = static_cast<std::size_t>(std::min(static_cast<double>(n - 1), std::ceil(half + spread)));
    return {low, high};
}

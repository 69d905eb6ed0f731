// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FieldTextKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

class TFieldTextMaker {
public:
    explicit TFieldTextMaker(std::uint64_t seed) : random(seed) { }

    // Mixed leaves the switch and calls Make again with one of entries 0 to 4 of
    // AllFieldTextKinds. Mixed is entry 5 and LongDigits entry 6, so the recursion ends after one
    // step and long texts stay out of the mixture; this depends on the order of that array.
    std::string Make(TFieldTextKind kind)
    {
        switch (kind) {
        case TFieldTextKind::Integers:
            return Integer(Between(1, 6));
        case TFieldTextKind::Decimals:
            return Integer(Between(1, 4)) + "." + Digits(Between(2, 5));
        case TFieldTextKind::FifteenDigits:
            return FifteenDigits();
        case TFieldTextKind::Scientific:
            return Scientific();
        case TFieldTextKind::SignsAndBlanks:
            return SignedWithBlanks();
        case TFieldTextKind::LongDigits:
            return LongDigits();
        case TFieldTextKind::Mixed:
            break;
        }
        // The five kinds above, as the program's users type them.
        return Make(AllFieldTextKinds[Between(0, 4)]);
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // A count of 0 gives an empty text, which Integer(1) relies on.
    std::string Digits(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + Between(0, 9));
        return s;
    }

    // `count` digits without a leading zero ("0" itself for one digit now and then).
    std::string Integer(int count)
    {
        return static_cast<char>('0' + Between(count == 1 ? 0 : 1, 9)) + Digits(count - 1);
    }

    // A quotient of two field-sized integers, scaled to 1E-3 ... 1E14, with 15 significant digits.
    std::string FifteenDigits()
    {
        const double quotient = static_cast<double>(Between(1, 100'000)) / Between(1, 997);
        char buffer[40];
        // %.15g drops trailing zeros, so 1 / 2 at exponent 0 gives "0.5". The largest value,
        // 100000 / 1 * 1E9 = 1E14, still prints without an exponent.
        std::snprintf(buffer, sizeof buffer, "%.15g", quotient * std::pow(10.0, Between(-5, 9)));
        return buffer;
    }

    std::string Scientific()
    {
        const int digits = Between(1, 7);
        std::string s = Integer(1);
        if (digits > 1)
            s += "." + Digits(digits - 1);
        s += Between(0, 1) != 0 ? 'E' : 'e';
        const int exponent = Between(-30, 30);
        // to_string writes a minus but no plus, so about a quarter of the non-negative exponents
        // get one here: "e+7" beside "e7".
        if (exponent >= 0 && Between(0, 3) == 0)
            s += '+';
        return s + std::to_string(exponent);
    }

    // More significant digits than the 64-bit accumulator holds exactly, so the last ones are
    // accumulated in rounded steps.
    std::string LongDigits()
    {
        const int digits = Between(20, 30);
        // At most digits - 1, so a digit stays before the separator: 20 digits allow a scale of up
        // to 19, 30 digits the full 22.
        const int scale = Between(0, std::min(22, digits - 1));
        std::string s = Integer(digits);
        if (scale > 0)
            s.insert(s.size() - static_cast<std::size_t>(scale), ".");
        return s;
    }

    std::string SignedWithBlanks()
    {
        std::string s(static_cast<std::size_t>(Between(0, 2)), ' ');
        s += Between(0, 2) != 0 ? '-' : '+';
        s += Integer(Between(1, 3));
        if (Between(0, 1) != 0)
            s += "." + Digits(Between(1, 3));
        return s + std::string(static_cast<std::size_t>(Between(0, 2)), ' ');
    }

    std::mt19937_64 random;
};

} // namespace

const char* FieldTextKindName(TFieldTextKind kind)
{
    switch (kind) {
    case TFieldTextKind::Integers:
        return "integers";
    case TFieldTextKind::Decimals:
        return "decimals";
    case TFieldTextKind::FifteenDigits:
        return "15-digit";
    case TFieldTextKind::Scientific:
        return "scientific";
    case TFieldTextKind::SignsAndBlanks:
        return "signs-blanks";
    case TFieldTextKind::Mixed:
        return "mixed";
    case TFieldTextKind::LongDigits:
        return "20-30-digit";
    }
    return "?";
}

std::vector<std::string> MakeFieldTexts(TFieldTextKind kind, std::size_t count)
{
    // The seed follows the enumerator's value, 1000 for Integers and 1006 for LongDigits, so
    // reordering TFieldTextKind changes the texts.
    TFieldTextMaker maker(1000 + static_cast<std::uint64_t>(kind));
    std::vector<std::string> texts;
    texts.reserve(count);
    while (texts.size() < count)
        texts.push_back(maker.Make(kind));
    return texts;
}

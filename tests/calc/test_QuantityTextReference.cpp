// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Compares the text conversion and the solvers with the exact GMP model over many inputs.
// A short sweep runs every time; BRIMSOL_LONG_SWEEP=<factor> (e.g. 200) multiplies every count,
// and BRIMSOL_SWEEP_SEED=<n> picks another random sequence.
#include "calc/PoolDatas.h"
#include "calc/QuantityText.h"

#include "ExactReference.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

namespace ref = ExactReference;

// An unset variable gives the short sweep. atol returns 0 for text that is no number, so such a
// value selects 100, as 0 and 1 do, while "200" gives 200.
long SweepFactor()
{
    const char* value = std::getenv("BRIMSOL_LONG_SWEEP");
    if (value == nullptr)
        return 1;
    const long factor = std::atol(value);
    return factor > 1 ? factor : 100;
}

std::uint64_t SweepSeed()
{
    const char* value = std::getenv("BRIMSOL_SWEEP_SEED");
    return value != nullptr ? std::strtoull(value, nullptr, 10) : 20240601;
}

// A solver, the quantity it computes, and the exact model's name for it.
struct TOperation {
    ref::TTarget target;
    double TPoolDatas::*field;
    bool (*run)(TPoolDatas&);
};

// Stops a sweep after this many mismatches: one fault would otherwise print thousands of lines.
constexpr int MaxReported = 20;

class ReferenceSweep : public ::testing::Test {
protected:
    void SetUp() override { RecordProperty("seed", std::to_string(SweepSeed())); }
    void TearDown() override { SetDecimalSeparator('.'); }

    // True for the first 19 mismatches; the 20th is counted but not printed and makes Exhausted
    // true, which ends the sweep loops.
    bool Report() { return ++mismatches < MaxReported; }
    bool Exhausted() const { return mismatches >= MaxReported; }

    std::mt19937_64 random{SweepSeed()};
    int mismatches = 0;

    // n must be at least 1: for 0 the upper bound n - 1 would wrap to 2^64 - 1.
    std::uint64_t Below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    // The length runs from 0 to maxCount inclusive; an empty result is wanted, as it yields texts
    // such as a lone separator or sign.
    std::string Digits(std::uint64_t maxCount)
    {
        std::string s;
        for (std::uint64_t n = Below(maxCount + 1); n != 0; --n)
            s += static_cast<char>('0' + Below(10));
        return s;
    }

    // A text as a user might type it, now and then with a slip.
    std::string FieldLikeText(char separator)
    {
        static const char* const slips[] = {" ", "\t", ".", ",", "e", "+", "-", "x", "E5", "0", "9"};
        std::string s;
        if (Chance(10))
            s.append(Below(3) + 1, ' ');
        if (Chance(30))
            s += Chance(50) ? '-' : '+';
        s += Digits(Chance(10) ? 40 : 12);
        if (Chance(60))
            s += separator + Digits(Chance(10) ? 40 : 12);
        if (Chance(40)) {
            s += Chance(50) ? 'E' : 'e';
            if (Chance(60))
                s += Chance(50) ? '-' : '+';
            // Three exponent digits are read to the end. With more, reading stops once the
            // exponent reaches 500, so 5000 leaves a digit over and is refused, while 4999 is read
            // whole.
            s += Chance(5) ? Digits(6) : Digits(3);
        }
        if (Chance(10))
            s.append(Below(3) + 1, ' ');
        if (Chance(8))
            s.insert(Below(s.size() + 1), slips[Below(std::size(slips))]);
        return s;
    }

    // A finite double from random bits, with every binary exponent equally likely.
    double RandomFinite()
    {
        // Exponent 2047 is left out because it means infinity or NaN, which have no rational
        // value; 0 brings in the subnormals.
        const std::uint64_t exponent = Below(2047);
        const std::uint64_t bits = (Below(2) << 63) | (exponent << 52) | (random() & ((1ULL << 52) - 1));
        return std::bit_cast<double>(bits);
    }

    void CompareReading(const std::string& text, char separator);
    void CompareWriting(double value, char separator);
    void CompareSolving(const TOperation& op, const TPoolDatas& before, const ref::TPool& pool);
};

// Compares in three stages, validity, exact value and stored double, and returns at a mismatch
// because the later stages would build on a wrong value. The separator must be the one already set
// with SetDecimalSeparator: TextToQuantity takes it from there, while the model gets it as an
// argument.
void ReferenceSweep::CompareReading(const std::string& text, char separator)
{
    const ref::TReading expected = ref::Read(text, separator);
    long double value = 0;
    bool valid = true;
    try {
        value = TextToQuantity(text);
    } catch (const EConvertError& e) {
        valid = false;
        EXPECT_EQ(e.Message, "'" + text + "' is not a valid floating point value");
    }
    if (valid != expected.valid) {
        if (Report())
            ADD_FAILURE() << "[" << text << "] valid " << valid << ", exact model " << expected.valid;
        return;
    }
    if (!valid)
        return;
    // A rational has no negative zero, so for a text such as "-0" the sign is compared on its own.
    if (ref::FromLongDouble(value) != expected.value || std::signbit(value) != expected.negative) {
        if (Report())
            ADD_FAILURE() << "[" << text << "] read " << static_cast<double>(value) << ", exact model "
                          << expected.value.get_d();
        return;
    }
    // The expected value is already rounded to the extended format and is rounded a second time
    // here, as storing does; an empty optional means that the store must overflow.
    const auto stored = ref::RoundDouble(expected.value);
    try {
        const double d = StoreQuantity(value);
        if (!stored || ref::FromDouble(d) != *stored) {
            if (Report())
                ADD_FAILURE() << "[" << text << "] stored " << d;
        }
    } catch (const EOverflow&) {
        if (stored && Report())
            ADD_FAILURE() << "[" << text << "] overflow on store";
    }
}

void ReferenceSweep::CompareWriting(double value, char separator)
{
    const std::string text = QuantityToText(value);
    const std::string expected = ref::Write(value, separator);
    if (text != expected) {
        if (Report())
            ADD_FAILURE() << std::hexfloat << value << ": wrote " << text << ", exact model " << expected;
        return;
    }
    // What is written reads back to the same 15 digits.
    const std::string again = QuantityToText(StoreQuantity(TextToQuantity(text)));
    // Texts are compared and not doubles, since 15 digits need not identify the double: 1/3 comes
    // back as 0.333333333333333.
    if (again != text && Report())
        ADD_FAILURE() << std::hexfloat << value << ": " << text << " read back as " << again;
}

void ReferenceSweep::CompareSolving(const TOperation& op, const TPoolDatas& before, const ref::TPool& pool)
{
    const ref::TSolved expected = ref::Solve(op.target, pool);
    TPoolDatas datas = before;
    bool filled = false;
    bool fault = false;
    try {
        filled = op.run(datas);
    } catch (const EMathError&) {
        fault = true;
    }
    TPoolDatas wanted = before;
    if (!expected.fault && expected.filled) {
        wanted.*op.field = ref::ToDouble(expected.result);
        // The model has no signed zero, so a zero result is compared by value only.
        if (expected.result == 0 && datas.*op.field == 0)
            wanted.*op.field = datas.*op.field;
    }
    const bool same = fault == expected.fault
        && (fault || filled == expected.filled)
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): five doubles without padding, bit for bit
        && std::memcmp(&datas, &wanted, sizeof datas) == 0;
    if (!same && Report())
        ADD_FAILURE() << std::hexfloat << "target " << static_cast<int>(op.target) << " V0 " << before.V0 << " Vmax "
                      << before.Vmax << " Vout " << before.Vout << " Vin " << before.Vin << " T " << before.T
                      << ": fault " << fault << "/" << expected.fault;
}

TEST_F(ReferenceSweep, ReadsFieldLikeTexts)
{
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        for (long i = 0; i < 4000 * SweepFactor() && !Exhausted(); ++i)
            CompareReading(FieldLikeText(separator), separator);
    }
}

TEST_F(ReferenceSweep, ReadsExtremeScales)
{
    // Exponents at the stop rule and long fractions, where the scale leaves the tables.
    for (long i = 0; i < 300 * SweepFactor() && !Exhausted(); ++i) {
        const int exponent = static_cast<int>(Below(5000));
        const std::string zeros(Below(5300), '0');
        std::string text;
        switch (Below(5)) {
        case 0:
            text = "1e" + std::to_string(exponent);
            break;
        case 1:
            text = "-9.99e-" + std::to_string(exponent);
            break;
        case 2:
            // The remainder below 500 keeps the exponent readable, so most of the scale can come
            // from the zeros: 5299 zeros, the 1 and an exponent of -499 make 10^-5799, beyond the
            // 5119 that the tables reach.
            text = "0." + zeros + "1e-" + std::to_string(exponent % 500);
            break;
        case 3:
            text = "." + zeros + "25";
            break;
        default:
            // With more than about 4932 digits the accumulated value itself overflows the extended
            // format, before the negative exponent could bring it back.
            text = "1" + zeros.substr(0, 4950) + "e-" + std::to_string(exponent % 500);
            break;
        }
        CompareReading(text, '.');
    }
}

TEST_F(ReferenceSweep, ReadsMoreDigitsThanTheIntegerAccumulatorHolds)
{
    // 20 to 30 significant digits, where the first 19 or 20 go into the integer accumulator and
    // the rest into rounded steps: the separator anywhere, also right after the 19th digit;
    // leading digits at and around those of 2^64 (18446744073709551616); exponents that keep
    // the value in range and ones at the edge of the extended range.
    static const char* const prefixes[] = {"", "1844674407370955161", "18446744073709551615", "18446744073709551616",
                                           "9999999999999999999"};
    for (long i = 0; i < 3000 * SweepFactor() && !Exhausted(); ++i) {
        std::string digits = prefixes[Below(std::size(prefixes))];
        const std::size_t count = 20 + Below(11);
        if (digits.empty())
            digits = static_cast<char>('1' + Below(9));
        while (digits.size() < count)
            digits += static_cast<char>('0' + Below(10));
        digits.resize(count);
        if (Chance(80)) {
            // A fifth of the points are aimed right after the 19th or 20th digit, where the
            // integer accumulator ends; the others fall anywhere from before the first digit to
            // after the last.
            const std::size_t point = Chance(20) ? 19 + Below(2) : Below(count + 1);
            digits.insert(point, ".");
        }
        // -30 to 30 keeps the value in range. The other branch gives 4880 to 4931, where the place
        // of the point decides: 1.8e4931 fits the extended format, 18e4931 does not.
        if (Chance(30))
            digits += "E" + std::to_string(static_cast<int>(Below(61)) - 30);
        else if (Chance(20))
            digits += "e" + std::to_string(4880 + Below(52));
        CompareReading(Chance(30) ? "-" + digits : digits, '.');
    }
}

TEST_F(ReferenceSweep, WritesDoublesOfEveryExponent)
{
    for (long round = 0; round < SweepFactor() && !Exhausted(); ++round) {
        // Walking through the exponents, with a random fraction for each, makes a round cover the
        // subnormals and every binade instead of leaving that to chance. These values are not
        // negative; the random sweep below adds signs.
        for (std::uint64_t exponent = 0; exponent < 2047; ++exponent) {
            const std::uint64_t bits = (exponent << 52) | (random() & ((1ULL << 52) - 1));
            CompareWriting(std::bit_cast<double>(bits), '.');
        }
    }
    SetDecimalSeparator(',');
    for (long i = 0; i < 2000 * SweepFactor() && !Exhausted(); ++i)
        CompareWriting(RandomFinite(), ',');
}

TEST_F(ReferenceSweep, WritesHalvesAtTheFifteenthDigit)
{
    for (long i = 0; i < 2000 * SweepFactor() && !Exhausted(); ++i) {
        // Sixteen digits ending in 5: exact doubles below 2^53, near ones above and in fractions.
        const std::string digits = std::to_string(Below(900'000'000'000'000ULL) + 100'000'000'000'000ULL) + "5";
        const int shift = static_cast<int>(Below(40)) - 20;
        // With a shift of 0, 1234567890123465 is an exact tie and is written as
        // 1.23456789012347E15. With other shifts the nearest double can lie just off the tie, and
        // the model tells on which side.
        const double value = std::strtod((digits + "e" + std::to_string(shift)).c_str(), nullptr);
        CompareWriting(Chance(50) ? value : -value, '.');
    }
}

TEST_F(ReferenceSweep, StoresAroundTheOverflowThreshold)
{
    const long double threshold = std::ldexp(static_cast<long double>((1ULL << 54) - 1), 970);
    for (long double sign : {1.0L, -1.0L}) {
        long double x = sign * threshold;
        // Starting eight steps nearer zero makes the 17 values below eight before the threshold,
        // the threshold itself and eight after it. One extended step is 2^960 here, much finer
        // than the 2^971 between doubles.
        for (int i = 0; i < 8; ++i)
            x = std::nextafter(x, 0.0L);
        for (int i = 0; i < 17; ++i, x = std::nextafter(x, sign * 1e4000L)) {
            const auto expected = ref::RoundDouble(ref::FromLongDouble(x));
            try {
                const double d = StoreQuantity(x);
                EXPECT_TRUE(expected && ref::FromDouble(d) == *expected) << std::hexfloat << x;
            } catch (const EOverflow&) {
                // The threshold is a tie whose even neighbour is 2^1024, so it must overflow like
                // the values beyond it.
                EXPECT_FALSE(expected) << std::hexfloat << x;
            }
        }
    }
}

TEST_F(ReferenceSweep, SolversRoundWhereTheRulesSay)
{
    using ref::TTarget;
    static const TOperation operations[] = {
        {TTarget::FullTime, &TPoolDatas::T, ComputeFullTime},
        {TTarget::V0, &TPoolDatas::V0, ComputeV0},
        {TTarget::VMax, &TPoolDatas::Vmax, ComputeVMax},
        {TTarget::Vout, &TPoolDatas::Vout,
         [](TPoolDatas& d) {
             ComputeVout(d);
             return true;
         }},
        {TTarget::Vin, &TPoolDatas::Vin,
         [](TPoolDatas& d) {
             ComputeVin(d);
             return true;
         }},
    };
    // Mostly ordinary magnitudes with full significands, sometimes anything at all.
    auto quantity = [this]() {
        if (Chance(10))
            return RandomFinite();
        if (Chance(5))
            return 0.0;
        const double m = std::ldexp(static_cast<double>(random() >> 11), -53) + 0.5;
        return (Chance(30) ? -1 : 1) * std::ldexp(m, static_cast<int>(Below(40)) - 20);
    };
    for (long i = 0; i < 3000 * SweepFactor() && !Exhausted(); ++i) {
        const TPoolDatas before{quantity(), quantity(), quantity(), quantity(), quantity()};
        const ref::TPool pool{ref::FromDouble(before.V0), ref::FromDouble(before.Vmax), ref::FromDouble(before.Vout),
                              ref::FromDouble(before.Vin), ref::FromDouble(before.T)};
        for (const TOperation& op : operations)
            CompareSolving(op, before, pool);
    }
}

} // namespace

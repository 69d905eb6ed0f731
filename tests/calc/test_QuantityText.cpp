// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/QuantityText.h"

#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

double FromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

std::string InvalidMessage(const std::string& text)
{
    return "'" + text + "' is not a valid floating point value";
}

// Restores the '.' separator after each test, whatever the test set.
class QuantityText : public ::testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator('.'); }
};

// ---- reading ---------------------------------------------------------------------------------

struct TReadCase {
    const char* text;
    long double value;
};

TEST_F(QuantityText, ReadsValidTexts)
{
    // Each expected value is reached by at most one rounded step, so the literal is exact.
    const TReadCase cases[] = {
        {" 12.5 ", 12.5L},
        {"+.5", 0.5L},
        {".", 0.0L},
        {"007", 7.0L},
        {"1E", 1.0L},
        {"1e+", 1.0L},
        {"1E-5", 1e-5L},
        {"-2.5", -2.5L},
        {"12.50", 12.5L},
        {"2E1", 20.0L},
        {"4.0", 4.0L},
        {"   -.25e1  ", -2.5L},
        {"7   ", 7.0L}, // more trailing blanks than are looked for from the end
        {"1E00000000005", 1e5L},
        {".e", 0.0L},
        // Around 2^64, where the accumulated digits first need rounding: ties go to even.
        {"18446744073709551615", 0xFFFFFFFFFFFFFFFFp0L},
        {"18446744073709551616", 0x1p64L},
        {"18446744073709551617", 0x1p64L},
        {"18446744073709551619", 0x1p64L + 4},
        {"1844674407370955161.9", (0x1p64L + 4) / 10},
        {"0.1", 0.1L},
        {"123456789012345678", 123456789012345678.0L},
        // More than 19 digits, leading zeros among them, yet an accumulator that stays exact.
        {"00000000000000000000012", 12.0L},
        {"0.000000000000000000001", 1e-21L},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToQuantity(c.text), c.value);
    }
}

TEST_F(QuantityText, MinusZeroIsNegativeZero)
{
    for (const char* text : {"-0", "-.", "-0.000", "-1e-4999"}) {
        SCOPED_TRACE(text);
        const long double value = TextToQuantity(text);
        EXPECT_EQ(value, 0.0L);
        EXPECT_TRUE(std::signbit(value));
        EXPECT_TRUE(std::signbit(StoreQuantity(value)));
    }
}

TEST_F(QuantityText, RefusesTextsThatAreNoNumber)
{
    const std::string cases[] = {
        "",
        "  ",
        "+",
        "-",
        "e5",
        "E",
        "- 1",
        "+-1",
        "--1",
        "1 000",
        "1 2 ",
        "1 2  ",
        "1,000",
        "1.2.3",
        "0x10",
        "INF",
        "-INF",
        "NAN",
        "1e5.5",
        "\t1",
        "1\t",
        "1 e5",
        "1e 5",
        "1e+-5",
        "1e5 5",
        "1d5",
        "١",
        "\xEF\xBC\x91",
        "\xA3\xB1",
        std::string("1\0", 2),
        "12a",
        " . .",
        // The exponent stops once it reaches 500, leaving the rest unread.
        "1E5000",
        "1E-5000",
        "1E50000",
        // Beyond the extended range.
        "1E4999",
        "1.2E4932",
        "1E4933",
        std::string(4940, '9'),
        "1." + std::string(5000, '0'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "..." : text);
        try {
            TextToQuantity(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, InvalidMessage(text));
        }
    }
}

TEST_F(QuantityText, EmptyTextGivesNothingBetweenTheQuotes)
{
    try {
        TextToQuantity("");
        FAIL() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
}

TEST_F(QuantityText, ReadsTheLargestValidExponents)
{
    // Valid texts, but beyond the double range.
    for (const char* text : {"1E500", "1E0999", "1E+0500", "1E4931", "-1E499"}) {
        SCOPED_TRACE(text);
        const long double value = TextToQuantity(text);
        EXPECT_THROW(StoreQuantity(value), EOverflow);
    }
    // Below the double range: zero, no failure.
    for (const char* text : {"1e-400", "1E-4940", "1E-4999", "-1e-400"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StoreQuantity(TextToQuantity(text)), 0.0);
    }
}

TEST_F(QuantityText, LongDigitStrings)
{
    // Scale beyond the powers-of-ten tables (n <= -5120): the value keeps its mathematics.
    const std::string tiny = "0." + std::string(200, '0') + "1" + std::string(4929, '0');
    EXPECT_EQ(QuantityToText(StoreQuantity(TextToQuantity(tiny))), "1E-201");
    EXPECT_EQ(StoreQuantity(TextToQuantity("0." + std::string(6000, '0') + "7")), 0.0);
    EXPECT_EQ(StoreQuantity(TextToQuantity("." + std::string(100000, '0') + "1e-4999")), 0.0);
    // Many leading zeros cost nothing; many digits are rounded step by step.
    EXPECT_EQ(TextToQuantity(std::string(10000, '0') + "42"), 42.0L);
    EXPECT_EQ(QuantityToText(StoreQuantity(TextToQuantity("1" + std::string(300, '0')))), "1E300");
    EXPECT_EQ(QuantityToText(StoreQuantity(TextToQuantity(std::string(300, '3') + "e-300"))), "0.333333333333333");
}

TEST_F(QuantityText, ReadingRunsUnderItsOwnSettingWhateverTheCaller)
{
    // Texts for each way of reading: a whole number (no setting made), one of 64 bits that a
    // 53-bit setting would round, a scaled one, one that overflows, and digits beyond 2^64.
    const std::string texts[] = {
        "-42", "9007199254740993", "0.1", "-2.5E-7", "1E4999", "123456789012345678901234567890", "9223372036854775808"};
    std::vector<long double> expected;
    for (const std::string& text : texts) {
        try {
            expected.push_back(TextToQuantity(text));
        } catch (const EConvertError&) {
            expected.push_back(std::numeric_limits<long double>::quiet_NaN());
        }
    }
    ASSERT_EQ(expected[1], 0x1p53L + 1);
    ASSERT_EQ(expected[2], 0xCCCCCCCCCCCCCCCDp-67L);

    // Linux's default, double precision, the faults unmasked (a trap would end the test),
    // rounding towards zero: each caller's control word comes back unchanged.
    const unsigned short callers[] = {0x037F, 0x027F, 0x1332, 0x0F7F};
    for (unsigned short caller : callers) {
        SCOPED_TRACE(caller);
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            FpSetControlWord(caller);
            long double value = std::numeric_limits<long double>::quiet_NaN();
            try {
                value = TextToQuantity(texts[i]);
            } catch (const EConvertError&) { }
            const unsigned short after = FpGetControlWord();
            InitFloatingPoint();
            EXPECT_EQ(after & FpControlWordSettingBits, caller & FpControlWordSettingBits);
            EXPECT_TRUE(value == expected[i] || (std::isnan(value) && std::isnan(expected[i]))) << value;
        }
    }
}

TEST_F(QuantityText, FaultFlagsFromEarlierWorkSpoilNoReading)
{
    for (const char* text : {"1", "-0.25", "1E4931", "123456789012345678901234567890"}) {
        SCOPED_TRACE(text);
        FpClearFlags();
        (void)FpMulStep(std::numeric_limits<long double>::max(), 2);
        ASSERT_NE(FpFaults(), 0u);
        EXPECT_NO_THROW(TextToQuantity(text));
    }
    // A reading that faults leaves no flag behind.
    FpClearFlags();
    EXPECT_THROW(TextToQuantity("1E4999"), EConvertError);
    EXPECT_EQ(FpFaults(), 0u);
}

TEST_F(QuantityText, CommaSeparator)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(TextToQuantity("1,5"), 1.5L);
    EXPECT_EQ(TextToQuantity(","), 0.0L);
    EXPECT_EQ(TextToQuantity(" -,25E1 "), -2.5L);
    for (const char* text : {"1.5", "1,5,0", "1.000,5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextToQuantity(text), EConvertError);
    }
    EXPECT_EQ(QuantityToText(2.5), "2,5");
    EXPECT_EQ(QuantityToText(0.0001), "0,0001");
    EXPECT_EQ(QuantityToText(-0.000012345), "-1,2345E-5");
    EXPECT_EQ(QuantityToText(100), "100");
}

// ---- storing -----------------------------------------------------------------------------------

TEST_F(QuantityText, StoreThreshold)
{
    // 2^1024 - 2^970 is halfway between the largest double and 2^1024.
    const long double threshold = std::ldexp(static_cast<long double>((1ULL << 54) - 1), 970);
    const long double below = std::nextafter(threshold, 0.0L);
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(StoreQuantity(below), largest);
    EXPECT_EQ(StoreQuantity(-below), -largest);
    EXPECT_EQ(StoreQuantity(static_cast<long double>(largest)), largest);
    for (long double beyond : {threshold, std::nextafter(threshold, 1e4000L), -threshold, 1e4000L,
                               std::numeric_limits<long double>::infinity()}) {
        SCOPED_TRACE(static_cast<double>(beyond));
        try {
            StoreQuantity(beyond);
            ADD_FAILURE() << "stored";
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message, "Floating point overflow");
        }
    }
}

TEST_F(QuantityText, StoreRoundsToNearestEvenAndToSubnormals)
{
    // 1 + 2^-53 is a tie between 1 and 1 + 2^-52: even wins; a hair above goes up.
    EXPECT_EQ(StoreQuantity(1.0L + 0x1p-53L), 1.0);
    EXPECT_EQ(StoreQuantity(1.0L + 0x1p-53L + 0x1p-63L), 1.0 + 0x1p-52);
    EXPECT_EQ(StoreQuantity(0x1.8p-1074L), FromBits(2)); // tie between 1 and 2 subnormal units
    EXPECT_EQ(StoreQuantity(0x1p-1075L), 0.0);           // tie with zero: even
    EXPECT_EQ(StoreQuantity(0x1.0000001p-1075L), FromBits(1));
    EXPECT_EQ(StoreQuantity(1e-4000L), 0.0);
}

// ---- writing -----------------------------------------------------------------------------------

struct TWriteCase {
    double value;
    const char* text;
};

TEST_F(QuantityText, WritesTheStandardForm)
{
    const TWriteCase cases[] = {
        {5, "5"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {0.0001, "0.0001"},
        {-0.0001, "-0.0001"},
        {0.00001, "1E-5"},
        {-0.000012345, "-1.2345E-5"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        {1234567890123465, "1.23456789012347E15"},
        {9007199254740992, "9.00719925474099E15"},
        {FromBits(0x7FEFFFFFFFFFFFFF), "1.79769313486232E308"},
        {FromBits(1), "4.94065645841247E-324"},
        {FromBits(0x000FFFFFFFFFFFFF), "2.2250738585072E-308"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {100, "100"},
        {12.5, "12.5"},
        {1e100, "1E100"},
        {-1e-100, "-1E-100"},
        {0.00012345678901234567, "0.000123456789012346"},
        {99999.99999999999, "100000"},
        {0.1, "0.1"},
        {1e14 + 0.5, "100000000000001"}, // the half at the 16th digit goes up
        {123456.7890123, "123456.7890123"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuantityToText(c.value), c.text);
    }
}

TEST_F(QuantityText, WrittenTextReadsBackToItself)
{
    for (double value : {1.0 / 3.0, 2.0 / 3.0, 1e-5 / 3.0, 1e300 / 7.0, 0.1 + 0.2, 1234567890123465.0}) {
        const std::string text = QuantityToText(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(QuantityToText(StoreQuantity(TextToQuantity(text))), text);
    }
    EXPECT_EQ(StoreQuantity(TextToQuantity(QuantityToText(1.0 / 3.0))), 0.333333333333333);
}

} // namespace

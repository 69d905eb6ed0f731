// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The same four texts through the window's operations and through brimsol-solve give the same
// answer, bit for bit, or the same message. The window's side is what its handlers do: read the
// five fields (the unknown's field holding 0), run the Compute operation, write the unknown's
// field; a failure is shown by the error display; a refused check shows the check message.

#include "calc/CheckMessage.h"
#include "calc/PoolDatas.h"
#include "calc/PoolTexts.h"
#include "gui/ShownMessage.h"
#include "platform/ErrorFullStop.h"
#include "solve/Quantity.h"
#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace {

enum class TWindowOutcome { Answer, Failure, Check };

struct TWindowResult {
    TWindowOutcome Outcome;
    std::string Text; // the unknown's field, or the message shown
};

TWindowResult Window(TPoolTexts texts, TQuantity unknown)
{
    texts[IndexOf(unknown)] = "0";
    TPoolDatas datas{};
    try {
        ReadPoolTexts(texts, datas);
        bool checked = true;
        switch (unknown) {
        case TQuantity::T:
            checked = ComputeFullTime(datas);
            break;
        case TQuantity::V0:
            checked = ComputeV0(datas);
            break;
        case TQuantity::Vmax:
            checked = ComputeVMax(datas);
            break;
        case TQuantity::Vout:
            ComputeVout(datas);
            break;
        case TQuantity::Vin:
            ComputeVin(datas);
            break;
        }
        if (!checked)
            return {TWindowOutcome::Check, kCheckMessage};
        return {TWindowOutcome::Answer, WritePoolTexts(datas)[IndexOf(unknown)]};
    } catch (const Exception& e) {
        return {TWindowOutcome::Failure, WithErrorFullStop(ShownMessage(e))};
    }
}

std::vector<std::string> Arguments(const TPoolTexts& texts, TQuantity unknown)
{
    std::vector<std::string> arguments{std::string(QuantityName(unknown))};
    for (TQuantity quantity : kQuantities)
        if (quantity != unknown)
            arguments.push_back(std::string(QuantityName(quantity)) + "=" + texts[IndexOf(quantity)]);
    return arguments;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// The draining pool seen the other way round: start and target, inflow and outflow swapped.
TPoolTexts Reversed(TPoolTexts texts)
{
    std::swap(texts[IndexOf(TQuantity::V0)], texts[IndexOf(TQuantity::Vmax)]);
    std::swap(texts[IndexOf(TQuantity::Vout)], texts[IndexOf(TQuantity::Vin)]);
    return texts;
}

TQuantity ReversedUnknown(TQuantity unknown)
{
    return unknown == TQuantity::V0 ? TQuantity::Vmax : unknown == TQuantity::Vmax ? TQuantity::V0 : unknown;
}

struct TCase {
    const char* Name;
    TPoolTexts Texts; // V0, Vmax, Vout, Vin, T
};

// A case is shown by its name: without this, test lists and logs show its bytes, heap addresses
// among them.
void PrintTo(const TCase& testCase, std::ostream* out)
{
    *out << testCase.Name;
}

// Texts of every kind the window reads: plain, blanks, exponents, signs, tiny and huge values,
// values beyond the double range, texts that are not numbers, and texts whose message the
// error display shortens or makes visible.
const TCase kCases[] = {
    {"Sample", {"10", "20", "2", "4", "5"}},
    {"SampleWithBlanksAndExponent", {" 10 ", "2E1", "2", "4.0", "5"}},
    {"Third", {"0", "1", "0", "3", "0.333333333333333"}},
    {"NegativeTime", {"20", "10", "2", "4", "-5"}},
    {"EqualRates", {"10", "20", "3", "3", "2"}},
    {"Draining", {"20", "10", "4", "2", "5"}},
    {"OutflowBeyondInflowBelowTarget", {"10", "20", "4", "2", "5"}},
    {"TimeZeroSameLevel", {"10", "10", "2", "4", "0"}},
    {"TimeZero", {"10", "20", "2", "4", "0"}},
    {"NegativeZero", {"-0", "1", "0", "2", "-0"}},
    {"SignsAndSeparator", {"+.5", ".", "-1E", "1e+", "007"}},
    {"Tiny", {"1e-400", "1E-300", "0", "1e-310", "4.94065645841247E-324"}},
    {"OverflowOfTheQuotient", {"0", "1E300", "0", "1E-300", "1"}},
    {"OverflowOfTheProduct", {"0", "1", "0", "1E300", "1E300"}},
    {"DrainingBeyondRange", {"0", "1E308", "4", "2", "1E308"}},
    {"DrainingBackInTime", {"20", "10", "4", "2", "-1E308"}},
    {"LargestDouble", {"-1.79769313486232E308", "1.79769313486232E308", "0", "1", "1"}},
    {"BeyondDoubleRange", {"1e400", "20", "2", "4", "5"}},
    {"BeyondExtendedRange", {"10", "1E4999", "2", "4", "5"}},
    {"ExponentCutShort", {"10", "20", "1E5000", "4", "5"}},
    {"NotANumber", {"10", "20", "abc", "4", "5"}},
    {"Empty", {"", "20", "2", "4", "5"}},
    {"Blanks", {"10", "  ", "2", "4", "5"}},
    {"SignAlone", {"10", "20", "2", "+", "5"}},
    {"BlankAfterSign", {"10", "20", "2", "4", "- 1"}},
    {"ThousandsSeparator", {"1 000", "20", "2", "4", "5"}},
    {"CommaWithPointSeparator", {"10", "1,5", "2", "4", "5"}},
    {"TwoSeparators", {"10", "20", "1.2.3", "4", "5"}},
    {"Hexadecimal", {"0x10", "20", "2", "4", "5"}},
    {"Infinity", {"10", "INF", "2", "4", "5"}},
    {"NaN", {"10", "20", "2", "NAN", "5"}},
    {"FractionalExponent", {"10", "20", "2", "4", "1e5.5"}},
    {"TabBeforeDigits", {"\t1", "20", "2", "4", "5"}},
    {"ControlCharacter", {"10", "1\x01", "2", "4", "5"}},
    {"LongText", {"10", "20", "2", std::string(70, '9') + "x", "5"}},
    {"ChineseText", {"10", "二十", "2", "4", "5"}},
    {"FirstFailureWins", {"10", "x", "y", "4", "5"}},
    {"SixteenDigits", {"0.1", "0.2", "0.3", "0.7000000000000005", "1234567890123465"}},
    {"HalfRoundedAwayFromZero", {"0", "1234567890123465", "0", "1", "1"}},
};

// Both programs on the same texts, for every unknown.
void ExpectAgreement(const TPoolTexts& texts)
{
    for (TQuantity unknown : kQuantities) {
        const std::vector<std::string> arguments = Arguments(texts, unknown);
        SCOPED_TRACE(Joined(arguments));
        const TWindowResult window = Window(texts, unknown);
        const TSolveRun run = RunSolve(arguments);
        const std::string name(QuantityName(unknown));
        switch (window.Outcome) {
        case TWindowOutcome::Answer:
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Out, name + " = " + window.Text + "\n");
            EXPECT_EQ(run.Err, "");
            break;
        case TWindowOutcome::Failure:
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, window.Text + "\n");
            EXPECT_EQ(run.Out, "");
            break;
        case TWindowOutcome::Check:
            // Refused as the window refuses, with a reason; or a draining pool, whose answer (or
            // failure) is the window's for the same pool run the other way round.
            if (run.Status == 1 && FirstLine(run.Err) != kCheckMessage) {
                const TWindowResult reversed = Window(Reversed(texts), ReversedUnknown(unknown));
                EXPECT_EQ(reversed.Outcome, TWindowOutcome::Failure) << reversed.Text;
                EXPECT_EQ(run.Err, reversed.Text + "\n");
            } else if (run.Status == 1) {
                EXPECT_EQ(FirstLine(run.Err), kCheckMessage);
                EXPECT_NE(run.Err.find('\n'), run.Err.size() - 1) << "the reason follows the message";
            } else {
                EXPECT_EQ(run.Status, 0) << run.Err;
                const TWindowResult reversed = Window(Reversed(texts), ReversedUnknown(unknown));
                ASSERT_EQ(reversed.Outcome, TWindowOutcome::Answer) << reversed.Text;
                EXPECT_EQ(FirstLine(run.Out), name + " = " + reversed.Text);
                EXPECT_NE(run.Out.find("drains"), std::string::npos) << run.Out;
            }
            break;
        }
    }
}

class WindowAgreementTest : public ::testing::TestWithParam<TCase> { };

TEST_P(WindowAgreementTest, SameTextsGiveTheWindowsAnswerOrMessage)
{
    ExpectAgreement(GetParam().Texts);
}

// Random texts of the forms a user types: up to 17 digits, a fraction, an exponent, a sign,
// blanks, now and then a character that makes the text no number. The seed is fixed.
std::string RandomText(std::mt19937& random)
{
    const auto chance = [&random](unsigned percent) { return random() % 100 < percent; };
    const auto digits = [&random](unsigned most) {
        std::string run;
        for (unsigned i = 0, n = 1 + static_cast<unsigned>(random() % most); i < n; ++i)
            run += static_cast<char>('0' + random() % 10);
        return run;
    };
    std::string text = chance(10) ? " " : "";
    text += chance(25) ? "-" : "";
    text += digits(9);
    if (chance(60))
        text += "." + digits(8);
    if (chance(25))
        text += std::string(chance(50) ? "E-" : "E") + digits(3);
    if (chance(4))
        text += chance(50) ? "x" : ",";
    return text;
}

TEST(WindowAgreementSweepTest, RandomTextsGiveTheWindowsAnswerOrMessage)
{
    std::mt19937 random(20240601);
    for (int i = 0; i < 100; ++i) {
        TPoolTexts texts;
        for (std::string& text : texts)
            text = RandomText(random);
        ExpectAgreement(texts);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowAgreementTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& param) { return std::string(param.param.Name); });

// Which refusals stay refusals and which become a draining answer.
TEST(WindowAgreementTest, DrainingIsSolvedOnlyWhenTheLevelCanFallToTheTarget)
{
    const struct {
        std::vector<std::string> Arguments;
        int Status;
        const char* Out;
    } cases[] = {
        {{"T", "V0=20", "Vmax=10", "Vout=4", "Vin=2"}, 0, "T = 5\n"},
        {{"T", "V0=10", "Vmax=20", "Vout=4", "Vin=2"}, 1, ""},
        {{"T", "V0=10", "Vmax=10", "Vout=4", "Vin=2"}, 1, ""},
        {{"T", "V0=20", "Vmax=10", "Vout=3", "Vin=3"}, 1, ""},
        {{"V0", "Vmax=10", "Vout=4", "Vin=2", "T=5"}, 0, "V0 = 20\n"},
        {{"Vmax", "V0=20", "Vout=4", "Vin=2", "T=5"}, 0, "Vmax = 10\n"},
        {{"Vmax", "V0=20", "Vout=3", "Vin=3", "T=5"}, 1, ""},
        // Falling, the level is at Vmax only after a time that passes.
        {{"V0", "Vmax=10", "Vout=4", "Vin=2", "T=-5"}, 1, ""},
        {{"Vmax", "V0=10", "Vout=4", "Vin=2", "T=-5"}, 1, ""},
        {{"Vmax", "V0=10", "Vout=4", "Vin=2", "T=0"}, 1, ""},
    };
    for (const auto& c : cases) {
        const TSolveRun run = RunSolve(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << Joined(c.Arguments) << "\n" << run.Err;
        EXPECT_EQ(FirstLine(run.Out) + (run.Out.empty() ? "" : "\n"), c.Out) << Joined(c.Arguments);
    }
}

} // namespace

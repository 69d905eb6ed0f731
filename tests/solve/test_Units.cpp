// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every form a value may take, with its exact value in litres, seconds or litres per second;
// the defined factors; and answers converted into a unit and back.

#include "solve/ExactNumber.h"
#include "solve/Units.h"
#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value of a parsed text in litres, seconds or litres per second.
mpq_class InBaseUnits(const TValueText& value)
{
    mpq_class sum = 0;
    for (const TNumberPart& part : value.Parts)
        sum += ExactDecimal(part.Text, '.') * (part.Unit ? part.Unit->Factor : mpq_class(1));
    return value.Form == TValueForm::Rate ? mpq_class(sum / value.RateTime->Factor) : sum;
}

// "7/12" or "3.785411784".
mpq_class Exact(const std::string& text)
{
    return text.find('/') != std::string::npos ? mpq_class(text) : ExactDecimal(text, '.');
}

TEST(UnitsTest, EveryFormIsRecognisedWithItsExactValue)
{
    const struct {
        const char* Text;
        TValueForm Form;
        const char* Exact; // litres, seconds or litres per second
    } cases[] = {
        {"12.5", TValueForm::Number, "25/2"},
        {"1E-5", TValueForm::Number, "1/100000"},
        {"abc", TValueForm::Number, nullptr}, // read later, and refused as the window refuses it
        {"12L", TValueForm::Volume, "12"},
        {"12 l", TValueForm::Volume, "12"},
        {"250mL", TValueForm::Volume, "1/4"},
        {"2m3", TValueForm::Volume, "2000"},
        {"2 m³", TValueForm::Volume, "2000"},
        {"1gal", TValueForm::Volume, "3.785411784"},
        {"1imp-gal", TValueForm::Volume, "4.54609"},
        {"1ft3", TValueForm::Volume, "28.316846592"},
        {"15L/min", TValueForm::Rate, "1/4"},
        {"3.5m3/h", TValueForm::Rate, "35/36"},
        {"600gal/h", TValueForm::Rate, "0.630901964"},
        {"2/h", TValueForm::Rate, "1/1800"},
        {"86.4m3/d", TValueForm::Rate, "1"},
        {"45s", TValueForm::Time, "45"},
        {"90min", TValueForm::Time, "5400"},
        {"1.5h", TValueForm::Time, "5400"},
        {"2d", TValueForm::Time, "172800"},
        {"2h30min", TValueForm::Time, "9000"},
        {"1d2h", TValueForm::Time, "93600"},
        {"1h5min10s", TValueForm::Time, "3910"},
        {"2:30", TValueForm::Time, "9000"},
        {"2:30:15", TValueForm::Time, "9015"},
        {"1e3s", TValueForm::Time, "1000"},
        {"fills:3h", TValueForm::Fills, "10800"},
        {"fills:1:30", TValueForm::Fills, "5400"},
        {"empties:6h", TValueForm::Empties, "21600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TValueText value = ParseValueText(c.Text);
        EXPECT_EQ(value.Form, c.Form);
        if (c.Exact) {
            EXPECT_EQ(InBaseUnits(value), Exact(c.Exact));
        }
    }
}

TEST(UnitsTest, TheDefinedFactorsAreExact)
{
    EXPECT_EQ(FindUnit("gal", TDimension::Volume)->Factor, mpq_class(473176473, 125000000)); // 3.785411784
    EXPECT_EQ(FindUnit("imp-gal", TDimension::Volume)->Factor, mpq_class(454609, 100000));   // 4.54609
    EXPECT_EQ(FindUnit("ft3", TDimension::Volume)->Factor, mpq_class(55306341, 1953125));    // 28.316846592
    EXPECT_EQ(FindUnit("m³", TDimension::Volume)->Factor, 1000);
    EXPECT_EQ(FindUnit("d", TDimension::Time)->Factor, 86400);
    EXPECT_EQ(FindUnit("gallon", TDimension::Volume), nullptr);
}

TEST(UnitsTest, ExactDecimalReadsWhatTheWindowReads)
{
    const struct {
        const char* Text;
        char Separator;
        const char* Exact;
    } cases[] = {
        {" +.5 ", '.', "1/2"}, {".", '.', "0"},     {"-0", '.', "0"},    {"1E", '.', "1"},         {"1e+", '.', "1"},
        {"007", '.', "7"},     {"1,5", ',', "3/2"}, {"1.5", ',', "3/2"}, {"12.50E-1", '.', "5/4"}, {"1E3", '.', "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExactDecimal(c.Text, c.Separator), mpq_class(c.Exact)) << c.Text;
    mpq_class tiny(1);
    for (int i = 0; i < 400; ++i)
        tiny /= 10;
    EXPECT_EQ(ExactDecimal("1e-400", '.'), tiny) << "exact, where the double is 0";
}

TEST(UnitsTest, FifteenDigitTextFollowsTheWindowsRule)
{
    const struct {
        const char* Exact;
        const char* Text;
    } cases[] = {
        {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"},
        {"5", "5"},
        {"-5/2", "-2.5"},
        {"1/10000", "0.0001"},
        {"1/100000", "1E-5"},
        {"123456789012345", "123456789012345"},
        {"1000000000000000", "1E15"},
        {"1234567890123465", "1.23456789012347E15"},
        {"9999999999999995/10000000000000000", "1"},
        {"-12345/1000000000", "-1.2345E-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FifteenDigitText(mpq_class(c.Exact), '.'), c.Text) << c.Exact;
    EXPECT_EQ(FifteenDigitText(mpq_class(5, 2), ','), "2,5");
}

// A value given in a unit comes back in that unit; and the conversions of the answer.
TEST(UnitsTest, AnswersConvertIntoTheUnitAskedForAndBack)
{
    const struct {
        std::vector<std::string> Arguments;
        const char* Out;
    } cases[] = {
        {{"V0", "Vmax=3gal", "Vin=1", "Vout=0", "T=0", "--unit", "gal"}, "3 gal"},
        {{"V0", "Vmax=3gal", "Vin=1", "Vout=0", "T=0", "--unit", "L"}, "11.356235352 L"},
        {{"V0", "Vmax=11.356235352L", "Vin=1", "Vout=0", "T=0", "--unit", "gal"}, "3 gal"},
        {{"V0", "Vmax=1ft3", "Vin=1", "Vout=0", "T=0", "--unit", "mL"}, "28316.846592 mL"},
        {{"V0", "Vmax=4.54609L", "Vin=1", "Vout=0", "T=0", "--unit", "imp-gal"}, "1 imp-gal"},
        {{"V0", "Vmax=2.5m3", "Vin=1", "Vout=0", "T=0", "--unit", "L"}, "2500 L"},
        {{"T", "V0=0", "Vmax=150L", "Vin=1L/min", "Vout=0", "--unit", "h:min"}, "2 h 30 min"},
        {{"T", "V0=0", "Vmax=150L", "Vin=1L/min", "Vout=0", "--unit", "min"}, "150 min"},
        {{"T", "V0=0", "Vmax=150L", "Vin=1L/min", "Vout=0", "--unit", "s"}, "9000 s"},
        {{"T", "V0=0", "Vmax=150L", "Vin=1L/min", "Vout=0", "--unit", "h"}, "2.5 h"},
        {{"T", "V0=0", "Vmax=150L", "Vin=1L/min", "Vout=0", "--unit", "d"}, "0.104166666666667 d"},
        {{"T", "V0=0", "Vmax=150L", "Vin=1L/min", "Vout=0"}, "2 h 30 min"},
        {{"T", "V0=0", "Vmax=100L", "Vin=60L/h", "Vout=0", "--unit", "h:min:s"}, "1 h 40 min"},
        {{"T", "V0=0", "Vmax=1000L", "Vin=7L/min", "Vout=0"}, "2 h 22 min 51 s"},
        {{"T", "V0=0", "Vmax=1000L", "Vin=7L/min", "Vout=0", "--unit", "h:min"}, "2 h 23 min"},
        {{"Vin", "V0=0", "Vmax=900L", "Vout=0", "T=1h", "--unit", "L/min"}, "15 L/min"},
        {{"Vin", "V0=0", "Vmax=900L", "Vout=0", "T=1h"}, "900 L/h"},
        {{"Vin", "V0=0", "Vmax=900L", "Vout=0", "T=1h", "--unit", "m3/d"}, "21.6 m3/d"},
        // 900 L/h in US gallons: 900 / 3.785411784 = 237.75484712233357...
        {{"Vin", "V0=0", "Vmax=900L", "Vout=0", "T=1h", "--unit", "gal/h"}, "237.754847122334 gal/h"},
        {{"Vout", "V0=0", "Vmax=1", "Vin=fills:2:30", "T=5h"}, "0.2 per h"},
        {{"Vmax", "V0=0", "Vin=15L/min", "Vout=0", "T=2h30min", "--unit", "m3"}, "2.25 m3"},
        {{"Vmax", "V0=0", "Vin=15L/min", "Vout=0", "T=2:30"}, "2250 L"},
        {{"Vmax", "V0=0", "Vin=1L/h", "Vout=0", "T=-2h30min"}, "-2.5 L"},
        {{"Vmax", "V0=0", "Vin=1L/h", "Vout=0", "T=-2:30"}, "-2.5 L"},
        {{"T", "V0=0", "Vmax=1E20L", "Vin=1E-10L/h", "Vout=0"}, "1E30 h"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.Arguments;
        arguments.push_back("--quiet");
        const TSolveRun run = RunSolve(arguments);
        EXPECT_EQ(run.Status, 0) << Joined(arguments) << "\n" << run.Err;
        EXPECT_EQ(run.Out, std::string(c.Out) + "\n") << Joined(arguments);
    }
}

} // namespace

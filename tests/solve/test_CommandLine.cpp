// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every usage error: exit status 2, nothing on standard output, and a message on standard error
// that says what was wrong and what was expected, followed by the hint to --help.

#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kOthers{"V0=10", "Vmax=20", "Vout=2", "Vin=4"};

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST(CommandLineTest, EveryUsageErrorSaysWhatWasWrongAndWhatWasExpected)
{
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        const char* Says;
    } cases[] = {
        {"NothingGiven", {}, "no quantity to solve: expected T, V0, Vmax, Vout or Vin"},
        {"UnknownToSolve", {"X", "V0=1"}, "unknown quantity to solve 'X': expected T, V0, Vmax, Vout or Vin"},
        {"ValueFirst", With({"V0=10"}, kOthers), "the first argument names the quantity to solve"},
        {"Missing", {"T", "V0=10", "Vmax=20", "Vout=2"}, "Vin is missing: give it as Vin=VALUE"},
        {"GivenTwice",
         {"T", "V0=10", "V0=11", "Vmax=20", "Vout=2", "Vin=4"},
         "V0 is given twice ('V0=10' and 'V0=11'): only Vin and Vout may be given more than once"},
        {"UnknownGiven", With({"T", "T=5"}, kOthers), "T is the quantity to solve; it takes no value ('T=5')"},
        {"UnknownName", {"T", "Vx=3", "Vmax=20", "Vout=2", "Vin=4"}, "unknown quantity 'Vx' in 'Vx=3'"},
        {"NoEquals", {"T", "V0", "Vmax=20", "Vout=2", "Vin=4"}, "'V0' has no '=': expected NAME=VALUE"},
        {"UnknownOption", With({"--bogus", "T"}, kOthers), "unknown option '--bogus'"},
        {"OptionWithoutValue", With({"T"}, With(kOthers, {"--unit"})), "option '--unit' needs a value"},
        {"ValueForAFlag", With({"--quiet=1", "T"}, kOthers), "option '--quiet' takes no value"},
        {"UnknownLanguage", With({"--lang", "fr", "T"}, kOthers),
         "unknown language 'fr' for --lang: expected en or zh"},
        {"QuietAndJson", With({"-q", "-j", "T"}, kOthers), "--quiet and --json do not go together"},
        {"QuietAndExplain", With({"-q", "-x", "T"}, kOthers), "--quiet and --explain do not go together"},
        {"UnitOfAnotherKind", With({"--unit", "gal", "T"}, kOthers), "--unit gal is not a unit for T, a time"},
        {"RateUnitForAVolume", With({"--unit", "L/min", "Vmax", "V0=1"}, {"Vout=2", "Vin=4", "T=5"}),
         "--unit L/min is not a unit for Vmax, a volume"},
        {"NoUnitToConvertFrom", With({"--unit", "h", "T"}, kOthers), "--unit h needs a time with a unit"},
        {"UnknownRateUnitAsked",
         {"Vin", "V0=0", "Vmax=1L", "Vout=0", "T=1h", "--unit", "L/fortnight"},
         "'L/fortnight' is not a rate unit for --unit"},
        {"VolumeForARate",
         {"T", "V0=10", "Vmax=20", "Vout=2", "Vin=15L"},
         "'Vin=15L' gives a volume where Vin needs a rate such as 15L/min"},
        {"TimeForAVolume",
         {"T", "V0=5min", "Vmax=20", "Vout=2", "Vin=4"},
         "'V0=5min' gives a time where V0 needs a volume"},
        {"VolumeForATime", {"Vin", "V0=0", "Vmax=20", "Vout=2", "T=5L"}, "'T=5L' gives a volume where T needs a time"},
        {"RateForAVolume", {"T", "V0=0", "Vmax=20L/h", "Vout=2", "Vin=4"}, "gives a rate where Vmax needs a volume"},
        {"FillsForAnOutlet",
         {"T", "V0=0", "Vmax=20", "Vout=fills:3h", "Vin=4"},
         "'Vout=fills:3h' gives a filling time where Vout needs a rate such as 15L/min, or empties:TIME"},
        {"EmptiesForAnInlet", {"T", "V0=0", "Vmax=20", "Vout=0", "Vin=empties:3h"}, "gives an emptying time where Vin"},
        {"PipeWithoutCapacity", {"Vmax", "V0=0", "Vout=0", "Vin=fills:3h", "T=1h"}, "needs the capacity Vmax"},
        {"UnknownRateUnit",
         {"T", "V0=0", "Vmax=20", "Vout=0", "Vin=15L/fortnight"},
         "'15L/fortnight' is not a rate that is known"},
        {"ClockMinutesOf60", {"Vin", "V0=0", "Vmax=20", "Vout=0", "T=2:60"}, "'2:60' has minutes of 60 or more"},
        {"ClockSecondsOf60", {"Vin", "V0=0", "Vmax=20", "Vout=0", "T=2:30:075"}, "'2:30:075' has seconds of 60"},
        {"SignInsideATime", {"Vin", "V0=0", "Vmax=20", "Vout=0", "T=1h-20min"}, "'1h-20min' has a sign inside"},
        {"SignInsideAClock", {"Vin", "V0=0", "Vmax=20", "Vout=0", "T=2:-30"}, "'2:-30' has a sign inside"},
        {"TimeUnitTwice", {"Vin", "V0=0", "Vmax=20", "Vout=0", "T=1h2h"}, "'1h2h' does not go from the largest unit"},
        {"TimeUnitsUpwards", {"T", "V0=0", "Vmax=1", "Vin=fills:30min2h", "Vout=0"}, "'30min2h' does not go from"},
        {"TooManyColons", {"Vin", "V0=0", "Vmax=20", "Vout=0", "T=1:2:3:4"}, "'1:2:3:4' has too many ':'"},
        {"StartNoTime", With({"--start", "soon", "T"}, {"V0=0", "Vmax=1", "Vout=0", "Vin=1L/h"}),
         "'soon' is not a start time for --start"},
        {"StartNoSuchTime", With({"--start", "25:00", "T"}, {"V0=0", "Vmax=1", "Vout=0", "Vin=1L/h"}),
         "'25:00' has no such time of day"},
        {"StartWithoutTimeUnits", With({"--start", "18:30", "T"}, kOthers), "--start needs times with a unit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSolveRun run = RunSolve(c.Arguments);
        EXPECT_EQ(run.Status, 2) << Joined(c.Arguments);
        // With --json the error is also the JSON object on standard output.
        if (std::find(c.Arguments.begin(), c.Arguments.end(), "-j") == c.Arguments.end()) {
            EXPECT_EQ(run.Out, "");
        }
        EXPECT_EQ(run.Err.rfind("brimsol-solve: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("\nTry 'brimsol-solve --help' for more information.\n"), std::string::npos) << run.Err;
    }
}

TEST(CommandLineTest, NamesInAnyCaseAndOptionsInEveryForm)
{
    const std::vector<std::vector<std::string>> forms{
        {"t", "v0=10", "VMAX=20", "vOut=2", "VIN=4"},
        {"--unit=h", "T", "V0=10L", "Vmax=20L", "Vout=2L/h", "Vin=4L/h", "--quiet"},
        {"-u", "h", "T", "V0=10L", "Vmax=20L", "Vout=2L/h", "Vin=4L/h", "-q"},
        {"T", "V0=10", "Vmax=20", "--", "Vout=2", "Vin=4"},
        {"-umin", "T", "V0=10L", "Vmax=20L", "Vout=2L/h", "Vin=4L/h", "-q"},
    };
    const char* outs[] = {"T = 5\n", "5 h\n", "5 h\n", "T = 5\n", "300 min\n"};
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const TSolveRun run = RunSolve(forms[i]);
        EXPECT_EQ(run.Status, 0) << Joined(forms[i]) << "\n" << run.Err;
        EXPECT_EQ(run.Out, outs[i]) << Joined(forms[i]);
    }
}

} // namespace

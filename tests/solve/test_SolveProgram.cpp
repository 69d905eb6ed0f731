// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program end to end: exit statuses, what goes to standard output and standard error,
// --help, --version, --quiet, --json for answers, failures and usage errors, and the decimal
// separator of the locale.

#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(SolveProgramTest, ExitStatusesAndStreams)
{
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        const char* Out;
        const char* Err;
    } cases[] = {
        {"Solved", {"T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"}, 0, "T = 5\n", ""},
        {"Quiet", {"--quiet", "T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"}, 0, "5\n", ""},
        {"NotANumber",
         {"T", "V0=10", "Vmax=20", "Vout=abc", "Vin=4"},
         1,
         "",
         "'abc' is not a valid floating point value.\n"},
        {"Overflow", {"T", "V0=0", "Vmax=1E300", "Vout=0", "Vin=1E-300"}, 1, "", "Floating point overflow.\n"},
        {"DivisionByZero", {"Vin", "V0=10", "Vmax=20", "Vout=2", "T=0"}, 1, "", "Floating point division by zero.\n"},
        {"InvalidOperation",
         {"Vout", "V0=10", "Vmax=10", "Vin=2", "T=0"},
         1,
         "",
         "Invalid floating point operation.\n"},
        {"EqualRates",
         {"T", "V0=10", "Vmax=20", "Vout=3", "Vin=3"},
         1,
         "",
         "入水速度要大于出水速度！Vin must bigger than Vout!\n"
         "Vin and Vout are equal: the level never changes, so it never goes from V0 to Vmax\n"},
        {"NeverReaches",
         {"--lang", "zh", "T", "V0=10", "Vmax=20", "Vout=4", "Vin=2"},
         1,
         "",
         "入水速度要大于出水速度！Vin must bigger than Vout!\n"
         "出水比入水多，开始时的水量又不高于 Vmax：水位只降不升，永远到不了 Vmax\n"},
        {"NoTimeToFall",
         {"V0", "Vmax=10", "Vout=4", "Vin=2", "T=-5"},
         1,
         "",
         "入水速度要大于出水速度！Vin must bigger than Vout!\n"
         "more runs out than in and T is not above 0: the level only falls, and only a time that passes takes it "
         "from V0 down to Vmax\n"},
        {"Draining",
         {"T", "V0=20", "Vmax=10", "Vout=4", "Vin=2"},
         0,
         "T = 5\nthe pool drains: more runs out than in, and the level falls from V0 to Vmax\n",
         ""},
        {"PipesSummed", {"T", "V0=0", "Vmax=12", "Vin=1", "Vin=2", "Vout=1"}, 0, "T = 6\n", ""},
        {"ConversionFailureOfAUnitValue",
         {"T", "V0=0", "Vmax=xm3", "Vout=0", "Vin=1L/h"},
         1,
         "",
         "'x' is not a valid floating point value.\n"},
        {"ZeroFillingTime",
         {"T", "V0=0", "Vmax=1", "Vout=0", "Vin=fills:0h"},
         1,
         "",
         "Floating point division by zero.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSolveRun run = RunSolve(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << Joined(c.Arguments);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Err, c.Err);
    }
}

TEST(SolveProgramTest, HelpAndVersion)
{
    for (const char* option : {"--help", "-h"}) {
        const TSolveRun run = RunSolve({option});
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out.rfind("Usage: brimsol-solve [OPTION]... QUANTITY NAME=VALUE...\n", 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find("fills:TIME"), std::string::npos);
        EXPECT_EQ(run.Err, "");
    }
    const TSolveRun help = RunSolve({"T", "--bogus-comes-later", "--help"});
    EXPECT_EQ(help.Status, 2) << "options are read in order: the unknown option first";
    const TSolveRun version = RunSolve({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "brimsol-solve 2024\n");
}

TEST(SolveProgramTest, JsonForAnswersFailuresAndUsageErrors)
{
    const struct {
        std::vector<std::string> Arguments;
        int Status;
        const char* Out;
    } cases[] = {
        {{"T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"},
         0,
         R"({"quantity":"T","value":"5","unit":"","text":"5","exact":"5","exact_value":"5","exact_differs":false,)"
         R"("draining":false,"full_at":null})"},
        {{"T", "V0=0", "Vmax=1", "Vin=fills:3h", "Vin=fills:4h", "Vout=empties:6h"},
         0,
         R"({"quantity":"T","value":"2.4","unit":"h","text":"2 h 24 min","exact":"12/5","exact_value":"2.4",)"
         R"("exact_differs":false,"draining":false,"full_at":null})"},
        {{"T", "V0=10", "Vmax=20", "Vout=\"a\\", "Vin=4"},
         1,
         R"({"quantity":"T","error":{"class":"EConvertError","message":"'\"a\\' is not a valid floating point value."}})"},
        {{"Vin", "V0=10", "Vmax=20", "Vout=2", "T=0"},
         1,
         R"({"quantity":"Vin","error":{"class":"EZeroDivide","message":"Floating point division by zero."}})"},
        {{"T", "V0=10", "Vmax=20", "Vout=3", "Vin=3"},
         1,
         R"({"quantity":"T","error":{"class":"check","message":"入水速度要大于出水速度！Vin must bigger than Vout!",)"
         R"("reason":"Vin and Vout are equal: the level never changes, so it never goes from V0 to Vmax"}})"},
        {{"T", "V0=10"},
         2,
         R"({"error":{"class":"usage","message":"Vmax is missing: give it as Vmax=VALUE; solving for T needs the )"
         R"(other four quantities"}})"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.Arguments;
        arguments.push_back("--json");
        const TSolveRun run = RunSolve(arguments);
        EXPECT_EQ(run.Status, c.Status) << Joined(arguments);
        EXPECT_EQ(run.Out, std::string(c.Out) + "\n") << Joined(arguments);
    }
}

// A locale whose separator is a comma, made for the test where the system has none installed.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = std::filesystem::temp_directory_path() / ("brimsol-solve-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(FFolder);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (FFolder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(FFolder / "de_DE.UTF-8"))
            GTEST_SKIP() << "localedef could not make a German locale (package locales missing)";
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    std::vector<std::string> Environment() const { return {"LOCPATH=" + FFolder.string(), "LC_ALL=de_DE.UTF-8"}; }

private:
    std::filesystem::path FFolder;
};

TEST_F(CommaLocaleTest, ValuesReadEitherSeparatorAndTheAnswerIsWrittenAsTheWindowWritesIt)
{
    const TSolveRun comma = RunSolve({"T", "V0=0", "Vmax=2,5", "Vout=0", "Vin=1"}, Environment());
    EXPECT_EQ(comma.Out, "T = 2,5\n") << comma.Err;
    const TSolveRun point = RunSolve({"T", "V0=0", "Vmax=2.5", "Vout=0", "Vin=1"}, Environment());
    EXPECT_EQ(point.Out, "T = 2,5\n") << point.Err;
    const TSolveRun json = RunSolve({"T", "V0=0", "Vmax=2,5", "Vout=0", "Vin=1", "--json"}, Environment());
    EXPECT_NE(json.Out.find(R"("value":"2.5")"), std::string::npos) << json.Out;
    const TSolveRun wrong = RunSolve({"T", "V0=0", "Vmax=2,5,1", "Vout=0", "Vin=1"}, Environment());
    EXPECT_EQ(wrong.Err, "'2,5,1' is not a valid floating point value.\n");
}

} // namespace

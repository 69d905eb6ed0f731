// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Textbook pipe problems with their published answers, as exact fractions; and where the
// 15-digit value and the exact one part in the last digit.

#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text of a string member of the program's one-line JSON object.
std::string Member(const std::string& json, const std::string& key)
{
    const std::string opening = "\"" + key + "\":";
    const std::size_t at = json.find(opening);
    if (at == std::string::npos)
        return "<missing>";
    const std::size_t begin = at + opening.size();
    if (json[begin] != '"')
        return json.substr(begin, json.find_first_of(",}", begin) - begin);
    return json.substr(begin + 1, json.find('"', begin + 1) - begin - 1);
}

TEST(ExactTest, TextbookProblemsGiveTheirPublishedAnswers)
{
    const struct {
        const char* Problem;
        std::vector<std::string> Arguments;
        const char* Fraction; // in the answer's unit
        const char* Text;
    } cases[] = {
        {"Pipes filling in 3 h and 4 h, a drain emptying in 6 h: 12/5 h",
         {"T", "V0=0", "Vmax=1", "Vin=fills:3h", "Vin=fills:4h", "Vout=empties:6h"},
         "12/5",
         "2 h 24 min"},
        {"Two pipes filling in 10 h and 15 h: together 6 h",
         {"T", "V0=0", "Vmax=1", "Vin=fills:10h", "Vin=fills:15h", "Vout=0"},
         "6",
         "6 h"},
        {"Pipes of 20 min and 30 min, a drain of 15 min: 60 min",
         {"T", "V0=0", "Vmax=1", "Vin=fills:20min", "Vin=fills:30min", "Vout=empties:15min"},
         "1",
         "1 h"},
        {"A tap filling in 12 min, the plug out emptying in 20 min: 30 min",
         {"T", "V0=0", "Vmax=1", "Vin=fills:12min", "Vout=empties:20min"},
         "1/2",
         "30 min"},
        {"A pool half full, a pipe filling it in 6 h: 3 h",
         {"T", "V0=0.5", "Vmax=1", "Vin=fills:6h", "Vout=0"},
         "3",
         "3 h"},
        {"A full pool draining through a drain of 8 h: 8 h",
         {"T", "V0=1", "Vmax=0", "Vin=0", "Vout=empties:8h"},
         "8",
         "8 h"},
        {"600 L, 40 L/min in and a leak of 10 L/min: 20 min",
         {"T", "V0=0", "Vmax=600L", "Vin=40L/min", "Vout=10L/min"},
         "1/3",
         "20 min"},
        {"A pipe of 5 h and a drain of 7 h: 35/2 h",
         {"T", "V0=0", "Vmax=1", "Vin=fills:5h", "Vout=empties:7h"},
         "35/2",
         "17 h 30 min"},
        {"Filling in 2 h with a leak: what leak empties the pool alone in 6 h, if the pipe alone takes 1.5 h",
         {"Vout", "V0=0", "Vmax=1", "Vin=fills:1.5h", "T=2h"},
         "1/6",
         "0.166666666666667 per h"},
        {"The window's sample: T = 5", {"T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"}, "5", "5"},
        {"A third: 1/3", {"T", "V0=0", "Vmax=1", "Vout=0", "Vin=3"}, "1/3", "0.333333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Problem);
        std::vector<std::string> arguments = c.Arguments;
        arguments.push_back("--json");
        const TSolveRun run = RunSolve(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Member(run.Out, "exact"), c.Fraction) << run.Out;
        EXPECT_EQ(Member(run.Out, "text"), c.Text) << run.Out;
    }
}

TEST(ExactTest, ThePrintedFractionAndWhetherTheLastDigitDiffers)
{
    const struct {
        std::vector<std::string> Arguments;
        const char* Out;
    } cases[] = {
        {{"T", "V0=0", "Vmax=1", "Vin=fills:3h", "Vin=fills:4h", "Vout=empties:6h"},
         "T = 12/5 h = 2 h 24 min\n15 digits: T = 2.4 h (the exact value rounded)\n"},
        {{"T", "V0=0", "Vmax=1", "Vin=fills:10h", "Vin=fills:15h", "Vout=0"},
         "T = 6 h\n15 digits: T = 6 h (the exact value rounded)\n"},
        {{"T", "V0=0", "Vmax=1", "Vout=0", "Vin=3"},
         "T = 1/3\n15 digits: T = 0.333333333333333 (the exact value rounded)\n"},
        // 0.3000000000000005 is read as the double just below it; its 15 digits are 0.3, while the
        // exact value's half rounds away from zero, to 0.300000000000001.
        {{"Vmax", "V0=0", "Vout=0", "Vin=1", "T=0.3000000000000005"},
         "Vmax = 600000000000001/2000000000000000\n15 digits: Vmax = 0.3; the exact value rounds to "
         "0.300000000000001, which differs in the last digit\n"},
        {{"Vmax", "V0=0", "Vout=0", "Vin=1", "T=2.000000000000005"},
         "Vmax = 400000000000001/200000000000000\n15 digits: Vmax = 2; the exact value rounds to "
         "2.00000000000001, which differs in the last digit\n"},
        {{"--lang", "zh", "T", "V0=0", "Vmax=1", "Vout=0", "Vin=3"},
         "T = 1/3\n15 位有效数字：T = 0.333333333333333（精确值四舍五入）\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.Arguments;
        arguments.push_back("--exact");
        const TSolveRun run = RunSolve(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out) << Joined(arguments);
    }
}

} // namespace

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The worked solution for each unknown, in English and in Chinese, from the window's sample
// (V0 = 10, Vmax = 20, Vout = 2, Vin = 4, T = 5); and one with units, pipes and a sum.

#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* English;
    const char* Chinese;
};

const TCase kCases[] = {
    {"T",
     {"T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for T: T = (Vmax - V0) / (Vin - Vout)\n"
     "Given:        V0 = 10\n"
     "              Vmax = 20\n"
     "              Vout = 2\n"
     "              Vin = 4\n"
     "Substituted:  T = (20 - 10) / (4 - 2)\n"
     "Step 1:       Vmax - V0 = 20 - 10 = 10\n"
     "Step 2:       Vin - Vout = 4 - 2 = 2\n"
     "Step 3:       T = 10 / 2 = 5\n"
     "Answer:       T = 5\n",
     "关系式：Vmax = V0 + (Vin - Vout) * T\n"
     "解出 T：T = (Vmax - V0) / (Vin - Vout)\n"
     "已知：V0 = 10\n"
     "      Vmax = 20\n"
     "      Vout = 2\n"
     "      Vin = 4\n"
     "代入：T = (20 - 10) / (4 - 2)\n"
     "第 1 步：Vmax - V0 = 20 - 10 = 10\n"
     "第 2 步：Vin - Vout = 4 - 2 = 2\n"
     "第 3 步：T = 10 / 2 = 5\n"
     "答：T = 5\n"},
    {"V0",
     {"V0", "Vmax=20", "Vout=2", "Vin=4", "T=5"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for V0: V0 = Vmax - (Vin - Vout) * T\n"
     "Given:        Vmax = 20\n"
     "              Vout = 2\n"
     "              Vin = 4\n"
     "              T = 5\n"
     "Substituted:  V0 = 20 - (4 - 2) * 5\n"
     "Step 1:       Vin - Vout = 4 - 2 = 2\n"
     "Step 2:       (Vin - Vout) * T = 2 * 5 = 10\n"
     "Step 3:       V0 = 20 - 10 = 10\n"
     "Answer:       V0 = 10\n",
     "关系式：Vmax = V0 + (Vin - Vout) * T\n"
     "解出 V0：V0 = Vmax - (Vin - Vout) * T\n"
     "已知：Vmax = 20\n"
     "      Vout = 2\n"
     "      Vin = 4\n"
     "      T = 5\n"
     "代入：V0 = 20 - (4 - 2) * 5\n"
     "第 1 步：Vin - Vout = 4 - 2 = 2\n"
     "第 2 步：(Vin - Vout) * T = 2 * 5 = 10\n"
     "第 3 步：V0 = 20 - 10 = 10\n"
     "答：V0 = 10\n"},
    {"Vmax",
     {"Vmax", "V0=10", "Vout=2", "Vin=4", "T=5"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for Vmax: Vmax = V0 + (Vin - Vout) * T\n"
     "Given:        V0 = 10\n"
     "              Vout = 2\n"
     "              Vin = 4\n"
     "              T = 5\n"
     "Substituted:  Vmax = 10 + (4 - 2) * 5\n"
     "Step 1:       Vin - Vout = 4 - 2 = 2\n"
     "Step 2:       (Vin - Vout) * T = 2 * 5 = 10\n"
     "Step 3:       Vmax = 10 + 10 = 20\n"
     "Answer:       Vmax = 20\n",
     "关系式：Vmax = V0 + (Vin - Vout) * T\n"
     "解出 Vmax：Vmax = V0 + (Vin - Vout) * T\n"
     "已知：V0 = 10\n"
     "      Vout = 2\n"
     "      Vin = 4\n"
     "      T = 5\n"
     "代入：Vmax = 10 + (4 - 2) * 5\n"
     "第 1 步：Vin - Vout = 4 - 2 = 2\n"
     "第 2 步：(Vin - Vout) * T = 2 * 5 = 10\n"
     "第 3 步：Vmax = 10 + 10 = 20\n"
     "答：Vmax = 20\n"},
    {"Vout",
     {"Vout", "V0=10", "Vmax=20", "Vin=4", "T=5"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for Vout: Vout = Vin - (Vmax - V0) / T\n"
     "Given:        V0 = 10\n"
     "              Vmax = 20\n"
     "              Vin = 4\n"
     "              T = 5\n"
     "Substituted:  Vout = 4 - (20 - 10) / 5\n"
     "Step 1:       Vmax - V0 = 20 - 10 = 10\n"
     "Step 2:       (Vmax - V0) / T = 10 / 5 = 2\n"
     "Step 3:       Vout = 4 - 2 = 2\n"
     "Answer:       Vout = 2\n",
     "关系式：Vmax = V0 + (Vin - Vout) * T\n"
     "解出 Vout：Vout = Vin - (Vmax - V0) / T\n"
     "已知：V0 = 10\n"
     "      Vmax = 20\n"
     "      Vin = 4\n"
     "      T = 5\n"
     "代入：Vout = 4 - (20 - 10) / 5\n"
     "第 1 步：Vmax - V0 = 20 - 10 = 10\n"
     "第 2 步：(Vmax - V0) / T = 10 / 5 = 2\n"
     "第 3 步：Vout = 4 - 2 = 2\n"
     "答：Vout = 2\n"},
    {"Vin",
     {"Vin", "V0=10", "Vmax=20", "Vout=2", "T=5"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for Vin: Vin = (Vmax - V0) / T + Vout\n"
     "Given:        V0 = 10\n"
     "              Vmax = 20\n"
     "              Vout = 2\n"
     "              T = 5\n"
     "Substituted:  Vin = (20 - 10) / 5 + 2\n"
     "Step 1:       Vmax - V0 = 20 - 10 = 10\n"
     "Step 2:       (Vmax - V0) / T = 10 / 5 = 2\n"
     "Step 3:       Vin = 2 + 2 = 4\n"
     "Answer:       Vin = 4\n",
     "关系式：Vmax = V0 + (Vin - Vout) * T\n"
     "解出 Vin：Vin = (Vmax - V0) / T + Vout\n"
     "已知：V0 = 10\n"
     "      Vmax = 20\n"
     "      Vout = 2\n"
     "      T = 5\n"
     "代入：Vin = (20 - 10) / 5 + 2\n"
     "第 1 步：Vmax - V0 = 20 - 10 = 10\n"
     "第 2 步：(Vmax - V0) / T = 10 / 5 = 2\n"
     "第 3 步：Vin = 2 + 2 = 4\n"
     "答：Vin = 4\n"},
    {"PipesAndADrain",
     {"T", "V0=0", "Vmax=1", "Vin=fills:3h", "Vin=fills:4h", "Vout=empties:6h"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for T: T = (Vmax - V0) / (Vin - Vout)\n"
     "Given:        V0 = 0\n"
     "              Vmax = 1\n"
     "              Vout = empties:6h: a drain that empties the pool in 6 h, Vmax / 6 h = 1 / 6 = 1/6 per h\n"
     "              Vin = fills:3h: a pipe that fills the pool in 3 h, Vmax / 3 h = 1 / 3 = 1/3 per h\n"
     "              Vin = fills:4h: a pipe that fills the pool in 4 h, Vmax / 4 h = 1 / 4 = 0.25 per h\n"
     "              together: Vin = 1/3 + 0.25 = 7/12 per h\n"
     "Substituted:  T = (1 - 0) / (7/12 per h - 1/6 per h)\n"
     "Step 1:       Vmax - V0 = 1 - 0 = 1\n"
     "Step 2:       Vin - Vout = 7/12 per h - 1/6 per h = 5/12 per h\n"
     "Step 3:       T = 1 / (5/12) = 2.4 h\n"
     "Answer:       T = 2 h 24 min\n",
     nullptr},
    {"DrainingWithUnits",
     {"T", "V0=12m3", "Vmax=2m3", "Vin=0", "Vout=20L/min"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for T: T = (Vmax - V0) / (Vin - Vout)\n"
     "Given:        V0 = 12 m3\n"
     "              Vmax = 2 m3\n"
     "              Vout = 20L/min = 0.02 m3/min\n"
     "              Vin = 0 m3/min\n"
     "Substituted:  T = (2 m3 - 12 m3) / (0 m3/min - 0.02 m3/min)\n"
     "Step 1:       Vmax - V0 = 2 m3 - 12 m3 = -10 m3\n"
     "Step 2:       Vin - Vout = 0 m3/min - 0.02 m3/min = -0.02 m3/min\n"
     "Step 3:       T = (-10) / (-0.02) = 500 min\n"
     "              Vin - Vout is negative: the pool drains, from V0 down to Vmax\n"
     "Answer:       T = 8 h 20 min\n",
     "关系式：Vmax = V0 + (Vin - Vout) * T\n"
     "解出 T：T = (Vmax - V0) / (Vin - Vout)\n"
     "已知：V0 = 12 m3\n"
     "      Vmax = 2 m3\n"
     "      Vout = 20L/min = 0.02 m3/min\n"
     "      Vin = 0 m3/min\n"
     "代入：T = (2 m3 - 12 m3) / (0 m3/min - 0.02 m3/min)\n"
     "第 1 步：Vmax - V0 = 2 m3 - 12 m3 = -10 m3\n"
     "第 2 步：Vin - Vout = 0 m3/min - 0.02 m3/min = -0.02 m3/min\n"
     "第 3 步：T = (-10) / (-0.02) = 500 min\n"
     "      Vin - Vout 是负数：池水在减少，从 V0 降到 Vmax\n"
     "答：T = 8 h 20 min\n"},
    {"EmptiedByADrain",
     {"T", "V0=1", "Vmax=0", "Vin=0", "Vout=empties:8h"},
     "Relation:     Vmax = V0 + (Vin - Vout) * T\n"
     "Solved for T: T = (Vmax - V0) / (Vin - Vout)\n"
     "Given:        V0 = 1\n"
     "              Vmax = 0\n"
     "              Vout = empties:8h: a drain that empties the pool in 8 h, V0 / 8 h = 1 / 8 = 0.125 per h\n"
     "              Vin = 0 per h\n"
     "Substituted:  T = (0 - 1) / (0 per h - 0.125 per h)\n"
     "Step 1:       Vmax - V0 = 0 - 1 = -1\n"
     "Step 2:       Vin - Vout = 0 per h - 0.125 per h = -0.125 per h\n"
     "Step 3:       T = (-1) / (-0.125) = 8 h\n"
     "              Vin - Vout is negative: the pool drains, from V0 down to Vmax\n"
     "Answer:       T = 8 h\n",
     nullptr},
};

TEST(ExplanationTest, TheWorkedSolutionInBothLanguages)
{
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        for (const char* language : {"en", "zh"}) {
            const char* expected = std::string(language) == "en" ? c.English : c.Chinese;
            if (!expected)
                continue;
            std::vector<std::string> arguments = c.Arguments;
            arguments.insert(arguments.end(), {"--explain", "--lang", language});
            const TSolveRun run = RunSolve(arguments);
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Out, expected) << Joined(arguments);
        }
    }
}

TEST(ExplanationTest, TheLanguageComesFromTheLocale)
{
    const std::vector<std::string> arguments{"T", "V0=10", "Vmax=20", "Vout=2", "Vin=4", "--explain"};
    EXPECT_EQ(RunSolve(arguments, {"LC_ALL=", "LANG=zh_CN.UTF-8"}).Out.rfind("关系式：", 0), 0u);
    EXPECT_EQ(RunSolve(arguments, {"LC_ALL=zh_TW.UTF-8"}).Out.rfind("关系式：", 0), 0u);
    EXPECT_EQ(RunSolve(arguments, {"LANG=de_DE.UTF-8", "LC_ALL="}).Out.rfind("Relation:", 0), 0u);
    std::vector<std::string> english = arguments;
    english.insert(english.end(), {"--lang", "en"});
    EXPECT_EQ(RunSolve(english, {"LC_ALL=zh_CN.UTF-8"}).Out.rfind("Relation:", 0), 0u) << "--lang chooses";
}

} // namespace

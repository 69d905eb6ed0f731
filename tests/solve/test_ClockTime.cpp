// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clock time at which the pool is full, in a zone with daylight saving time: across
// midnight, the end of a year, several days, and both changes of the clock.

#include "solve/ClockTime.h"
#include "solve/Usage.h"
#include "tests/solve/SolveProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Central European time by its rule, so that no zone database is needed: UTC+1, and UTC+2 from
// the last Sunday of March at 02:00 to the last Sunday of October at 03:00.
constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

class ClockTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("TZ");
        FPrevious = previous ? previous : "";
        FHadZone = previous != nullptr;
        setenv("TZ", kCentralEurope, 1);
        tzset();
    }
    void TearDown() override
    {
        if (FHadZone)
            setenv("TZ", FPrevious.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string FPrevious;
    bool FHadZone = false;
};

constexpr long long kMinute = 60;
constexpr long long kHour = 60 * kMinute;

TEST_F(ClockTimeTest, FullAtTheWallClockTimeAfterT)
{
    const struct {
        const char* Name;
        const char* Start;
        long long Seconds;
        const char* Time;
        const char* Zone;
        long DaysLater;
        const char* Iso;
    } cases[] = {
        {"SameDay", "2024-06-01 18:30", 2 * kHour, "20:30", "CEST", 0, "2024-06-01T20:30:00+02:00"},
        {"AcrossMidnight", "2024-06-01 22:30", 3 * kHour + 1800, "02:00", "CEST", 1, "2024-06-02T02:00:00+02:00"},
        {"WithSeconds", "2024-06-01T00:22:09", kHour + 42 * kMinute + 51, "02:05", "CEST", 0,
         "2024-06-01T02:05:00+02:00"},
        {"SecondsShown", "2024-06-01 10:00", 30, "10:00:30", "CEST", 0, "2024-06-01T10:00:30+02:00"},
        {"NewYear", "2024-12-31 23:00", 2 * kHour, "01:00", "CET", 1, "2025-01-01T01:00:00+01:00"},
        {"SeveralDays", "2024-06-01 08:00", 50 * kHour, "10:00", "CEST", 2, "2024-06-03T10:00:00+02:00"},
        // 2024-03-31 02:00 CET becomes 03:00 CEST: four hours from 23:00 end at 04:00.
        {"SpringForwardOvernight", "2024-03-30 23:00", 4 * kHour, "04:00", "CEST", 1, "2024-03-31T04:00:00+02:00"},
        {"SpringForwardAcrossTheGap", "2024-03-31 01:30", kHour, "03:30", "CEST", 0, "2024-03-31T03:30:00+02:00"},
        // 2024-10-27 03:00 CEST becomes 02:00 CET: three hours from 01:00 end at 03:00.
        {"FallBack", "2024-10-27 01:00", 3 * kHour, "03:00", "CET", 0, "2024-10-27T03:00:00+01:00"},
        {"FallBackOvernight", "2024-10-26 22:00", 6 * kHour, "03:00", "CET", 1, "2024-10-27T03:00:00+01:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TClockTime clock = ClockTimeAfter(ParseStartTime(c.Start, std::time(nullptr)), c.Seconds);
        EXPECT_EQ(clock.Time, c.Time);
        EXPECT_EQ(clock.Zone, c.Zone);
        EXPECT_EQ(clock.DaysLater, c.DaysLater);
        EXPECT_EQ(clock.Iso, c.Iso);
    }
}

// 02:30 is shown twice on 2024-10-27: the start is the first, in summer time, so an hour later
// it is 02:30 again. The C library's mktime takes one or the other depending on the zone offset
// of the time it was last asked about, so it is asked about a winter and a summer time first.
TEST_F(ClockTimeTest, AStartTheClocksShowTwiceIsTheFirst)
{
    for (const int month : {12, 6}) {
        SCOPED_TRACE(month);
        std::tm before{};
        before.tm_year = 2024 - 1900;
        before.tm_mon = month - 1;
        before.tm_mday = 1;
        before.tm_hour = 12;
        before.tm_isdst = -1;
        (void)std::mktime(&before);
        const TClockTime clock = ClockTimeAfter(ParseStartTime("2024-10-27 02:30", std::time(nullptr)), kHour);
        EXPECT_EQ(clock.Iso, "2024-10-27T02:30:00+01:00");
    }
}

TEST_F(ClockTimeTest, AClockTimeAloneStartsOnTheDayOfNow)
{
    std::tm noon{};
    noon.tm_year = 2024 - 1900;
    noon.tm_mon = 5;
    noon.tm_mday = 1;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t now = std::mktime(&noon);
    EXPECT_EQ(ParseStartTime("18:30", now), ParseStartTime("2024-06-01 18:30", now));
    EXPECT_EQ(ParseStartTime("06:00:15", now), ParseStartTime("2024-06-01T06:00:15", now));
}

TEST_F(ClockTimeTest, AStartThatIsNoTimeIsAUsageError)
{
    for (const char* text :
         {"", "18", "18:", "25:00", "18:60", "18:30:60", "tomorrow", "2024-13-01 10:00", "2024-02-30 10:00",
          "2023-02-29 10:00", "2024-04-31 10:00", "2024-03-31 02:30", "2024-06-01", "2024-06-01 10:00 CET", "18:30x"})
        EXPECT_THROW(ParseStartTime(text, std::time(nullptr)), TUsageError) << text;
}

// Through the program: the words around the clock time, in both languages.
TEST_F(ClockTimeTest, TheProgramSaysTheDay)
{
    const std::vector<std::string> zone{"TZ=" + std::string(kCentralEurope)};
    const struct {
        const char* Pipe;
        std::vector<std::string> Options;
        const char* LastLine;
    } cases[] = {
        {"Vin=fills:4h", {"--start", "2024-03-30 23:00"}, "full at 04:00 tomorrow (CEST)"},
        {"Vin=fills:4h", {"--start", "2024-03-30 18:00"}, "full at 22:00 today (CET)"},
        {"Vin=fills:28h", {"--start", "2024-03-29 23:00"}, "full at 04:00 on 2024-03-31 (CEST)"},
        {"Vin=fills:4h", {"--start", "2024-03-30 23:00", "--lang", "zh"}, "满池时间：明天 04:00（CEST）"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"T", "V0=0", "Vmax=1", c.Pipe, "Vout=0"};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const TSolveRun run = RunSolve(arguments, zone);
        EXPECT_EQ(run.Status, 0) << run.Err;
        const std::string out = run.Out.substr(0, run.Out.size() - 1);
        EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.LastLine) << Joined(arguments);
    }
    const TSolveRun draining =
        RunSolve({"T", "V0=1", "Vmax=0", "Vin=0", "Vout=empties:8h", "--start", "2024-06-01 20:00"}, zone);
    EXPECT_NE(draining.Out.find("down to Vmax at 04:00 tomorrow (CEST)"), std::string::npos) << draining.Out;
}

} // namespace

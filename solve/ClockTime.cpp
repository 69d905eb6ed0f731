// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/ClockTime.h"

#include "solve/Usage.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr char kExpectedStart[] = "expected HH:MM, HH:MM:SS or YYYY-MM-DD HH:MM[:SS], e.g. 18:30";

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long DayNumber(long year, long month, long day)
{
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::tm LocalTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::string Formatted(const std::tm& local, const char* format)
{
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

struct TDate {
    int Year = 0;
    int Month = 0; // 1 to 12 once checked
    int Day = 0;
};

struct TTimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0; // 0 when the text leaves it out
};

// The days of the month, or 0 for a month that is not 1 to 12.
long DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return DayNumber(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - DayNumber(year, month, 1);
}

// "HH:MM" or "HH:MM:SS" and nothing after it; nothing when the text is not that (it may still be
// a date and a time).
std::optional<TTimeOfDay> ParseTimeOfDay(const std::string& text)
{
    TTimeOfDay time;
    int used = 0;
    const int fields =
        std::sscanf(text.c_str(), "%2d:%2d%n:%2d%n", &time.Hour, &time.Minute, &used, &time.Second, &used);
    if (fields < 2 || static_cast<std::size_t>(used) != text.size())
        return std::nullopt;
    return time;
}

// "YYYY-MM-DD HH:MM[:SS]", or with a T for the space. Throws TUsageError for anything else, and
// for a day the month does not have (mktime would quietly carry 2024-02-30 over into March).
std::pair<TDate, TTimeOfDay> ParseDateAndTime(const std::string& text)
{
    TDate date;
    TTimeOfDay time;
    char separator = 0;
    int used = 0;
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &date.Year, &date.Month, &date.Day,
                                   &separator, &time.Hour, &time.Minute, &used, &time.Second, &used);
    if (fields < 6 || static_cast<std::size_t>(used) != text.size() || (separator != ' ' && separator != 'T'))
        throw TUsageError("'" + text + "' is not a start time for --start: " + kExpectedStart);
    if (date.Day < 1 || date.Day > DaysInMonth(date.Year, date.Month))
        throw TUsageError("'" + text + "' has no such date for --start: " + kExpectedStart);
    return {date, time};
}

bool IsTimeOfDay(const TTimeOfDay& time)
{
    return time.Hour >= 0 && time.Hour <= 23 && time.Minute >= 0 && time.Minute <= 59 && time.Second >= 0
        && time.Second <= 59;
}

bool SameWallClock(const std::tm& a, const std::tm& b)
{
    return a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_mday == b.tm_mday;
}

// The absolute time of a local date and time. Throws TUsageError for a time the clocks skip:
// mktime moves one (02:30 on the night they go forward) to another. A time the clocks show
// twice (02:30 on the night they go back) is the first of the two, still in summer time;
// mktime alone may take either.
std::time_t AbsoluteTime(std::tm local, const std::string& text)
{
    local.tm_isdst = -1; // whatever the zone's rule is on that day
    const std::tm asked = local;
    const std::time_t time = std::mktime(&local);
    if (!SameWallClock(local, asked))
        throw TUsageError("'" + text + "' is a time the local clocks (TZ) skip as they are put forward: "
                          + "expected a time before or after the change");
    std::tm summer = asked;
    summer.tm_isdst = 1;
    const std::time_t inSummerTime = std::mktime(&summer);
    if (inSummerTime != -1 && inSummerTime < time && summer.tm_isdst > 0 && SameWallClock(summer, asked))
        return inSummerTime;
    return time;
}

} // namespace

std::time_t ParseStartTime(const std::string& text, std::time_t now)
{
    std::tm start = LocalTime(now);
    TTimeOfDay time;
    if (const std::optional<TTimeOfDay> alone = ParseTimeOfDay(text)) {
        time = *alone; // on the day of `now`
    } else {
        const auto [date, dated] = ParseDateAndTime(text);
        start.tm_year = date.Year - 1900;
        start.tm_mon = date.Month - 1;
        start.tm_mday = date.Day;
        time = dated;
    }
    if (!IsTimeOfDay(time))
        throw TUsageError("'" + text + "' has no such time of day for --start: " + kExpectedStart);
    start.tm_hour = time.Hour;
    start.tm_min = time.Minute;
    start.tm_sec = time.Second;
    return AbsoluteTime(start, text);
}

TClockTime ClockTimeAfter(std::time_t start, long long seconds)
{
    const std::time_t end = start + static_cast<std::time_t>(seconds);
    const std::tm from = LocalTime(start);
    const std::tm to = LocalTime(end);
    TClockTime clock;
    clock.Time = Formatted(to, to.tm_sec == 0 ? "%H:%M" : "%H:%M:%S");
    clock.Zone = Formatted(to, "%Z");
    clock.Date = Formatted(to, "%Y-%m-%d");
    clock.DaysLater = DayNumber(to.tm_year + 1900L, to.tm_mon + 1L, to.tm_mday)
        - DayNumber(from.tm_year + 1900L, from.tm_mon + 1L, from.tm_mday);
    // ISO 8601 wants the colon in the offset that strftime leaves out: +0100 -> +01:00.
    const std::string offset = Formatted(to, "%z");
    clock.Iso = Formatted(to, "%Y-%m-%dT%H:%M:%S") + offset.substr(0, 3) + ":" + offset.substr(3);
    return clock;
}

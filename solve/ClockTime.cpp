// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/ClockTime.h"

#include "solve/Usage.h"

#include <cstdio>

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

} // namespace

std::time_t ParseStartTime(const std::string& text, std::time_t now)
{
    std::tm start = LocalTime(now);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int used = 0;
    char separator = 0;
    const int clockOnly = std::sscanf(text.c_str(), "%2d:%2d%n:%2d%n", &hour, &minute, &used, &second, &used);
    if (clockOnly >= 2 && static_cast<std::size_t>(used) == text.size()) {
        second = clockOnly == 3 ? second : 0;
    } else {
        used = 0;
        const int full = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &year, &month, &day, &separator,
                                     &hour, &minute, &used, &second, &used);
        if (full < 6 || static_cast<std::size_t>(used) != text.size() || (separator != ' ' && separator != 'T'))
            throw TUsageError("'" + text + "' is not a start time for --start: " + kExpectedStart);
        second = full == 7 ? second : 0;
        start.tm_year = year - 1900;
        start.tm_mon = month - 1;
        start.tm_mday = day;
        // mktime would quietly carry 2024-02-30 over into March.
        const long daysInMonth = month < 1 || month > 12
            ? 0
            : DayNumber(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - DayNumber(year, month, 1);
        if (day < 1 || day > daysInMonth)
            throw TUsageError("'" + text + "' has no such date for --start: " + kExpectedStart);
    }
    if (hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        throw TUsageError("'" + text + "' has no such time of day for --start: " + kExpectedStart);
    start.tm_hour = hour;
    start.tm_min = minute;
    start.tm_sec = second;
    start.tm_isdst = -1; // whatever the zone's rule is on that day
    const std::tm asked = start;
    const std::time_t time = std::mktime(&start);
    // mktime moves a time the clocks skip (02:30 on the night they go forward) to another one.
    if (start.tm_hour != asked.tm_hour || start.tm_min != asked.tm_min || start.tm_mday != asked.tm_mday)
        throw TUsageError("'" + text + "' is a time the local clocks (TZ) skip as they are put forward: "
                          + "expected a time before or after the change");
    return time;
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

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The clock time at which the pool is full: the start (--start) in the local time zone (TZ),
// plus the time T. The sum is taken on the absolute time line, so a night that crosses a
// daylight-saving change comes out as the clock on the wall shows it.

#include <ctime>
#include <string>

// "18:30", "18:30:15" (on the day of `now`), "2024-06-01 18:30", "2024-06-01T18:30:15", local
// time. Throws TUsageError for anything else.
std::time_t ParseStartTime(const std::string& text, std::time_t now);

struct TClockTime {
    std::string Time; // "02:05", or "02:05:30" when the seconds are not zero
    std::string Zone; // "CET"
    std::string Date; // "2024-06-02"
    long DaysLater;   // calendar days after the day of the start: 0 today, 1 tomorrow
    std::string Iso;  // "2024-06-02T02:05:00+01:00"
};

// `seconds` after `start`, in local time.
TClockTime ClockTimeAfter(std::time_t start, long long seconds);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

TRatioReporter::TRatioReporter(std::vector<TPair> pairsToReport, double items, OutputOptions options)
    : ConsoleReporter(options)
    , pairs(std::move(pairsToReport))
    , itemsPerIteration(items)
{ }

void TRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        // The multiplier is the number of time units in a second: 2.5 microseconds become 2.5 *
        // 1e9 / 1e6 = 2500.
        const double nanoseconds = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Iteration)
            repetitionTimes[name].push_back(nanoseconds);
        else if (run.aggregate_name == "median")
            medianAggregates[name] = nanoseconds;
    }
}

double TRatioReporter::MedianNanoseconds(const std::string& name) const
{
    if (const auto aggregate = medianAggregates.find(name); aggregate != medianAggregates.end())
        return aggregate->second;
    const auto found = repetitionTimes.find(name);
    if (found == repetitionTimes.end() || found->second.empty())
        return -1;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    // An even count averages the middle two: 10, 12, 14 and 30 give 13.
    return times.size() % 2 != 0 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

void TRatioReporter::Finalize()
{
    std::FILE* out = stdout;
    std::fprintf(out, "\nMedian CPU time per input, subject against reference on the same inputs:\n");
    std::fprintf(out, "%-36s %12s %12s %8s\n", "", "subject ns", "reference ns", "ratio");
    for (const TPair& pair : pairs) {
        const double subject = MedianNanoseconds(pair.subject);
        const double reference = MedianNanoseconds(pair.reference);
        // Leaves out a pair when either side has no times, marked by -1, or when the reference is
        // 0 and the ratio would divide by it.
        if (subject < 0 || reference <= 0)
            continue;
        std::fprintf(out, "%-36s %12.1f %12.1f %7.2fx\n", pair.label.c_str(), subject / itemsPerIteration,
                     reference / itemsPerIteration, subject / reference);
    }
    ConsoleReporter::Finalize();
}

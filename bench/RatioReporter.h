// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The console output of Google Benchmark, followed by a table of ratios: for each pair of
// benchmarks that work on the same inputs, the median CPU time of the subject over the median
// CPU time of its reference, both from the same run. With repetitions the median is taken over
// them (or the run's own median aggregate, when only aggregates are reported).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    struct TPair {
        std::string label;
        std::string subject; // benchmark names as registered
        std::string reference;
    };

    // `itemsPerIteration`: how many inputs one iteration of every paired benchmark works on,
    // for the time per input shown beside each ratio.
    TRatioReporter(std::vector<TPair> pairs, double itemsPerIteration, OutputOptions options);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // Median CPU time per iteration in nanoseconds; negative when the benchmark did not run.
    double MedianNanoseconds(const std::string& name) const;

    std::vector<TPair> pairs;
    double itemsPerIteration;
    std::map<std::string, std::vector<double>> repetitionTimes;
    std::map<std::string, double> medianAggregates;
};

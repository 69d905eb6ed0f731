// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed of the quantity text conversion against the C library on the same inputs, and of one
// whole solving command as the main window runs it (five texts in, compute, five texts out).
//   bench_calc                              (9 repetitions in random order, then a table of ratios)
//   bench_calc --benchmark_filter=Read/     (any Google Benchmark flag overrides the defaults)
//
// Reading a field (TextToQuantity, then StoreQuantity) is timed against strtold on the same
// 10,000 texts, per kind of text and in two settings of the x87 unit: as a library caller has it
// (the control word the process started with, no InitFloatingPoint) and as the program has it
// (after InitFloatingPoint). Writing (QuantityToText) is timed against snprintf("%.15Lg").
#include "FieldTextKinds.h"
#include "RatioReporter.h"

#include "calc/PoolDatas.h"
#include "calc/PoolTexts.h"
#include "calc/QuantityText.h"
#include "platform/FloatingPoint.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t InputCount = 10'000;

// The texts of one kind, shared by the benchmarks that read them.
using TTexts = std::shared_ptr<const std::vector<std::string>>;

// Read before main(), so before anything in this process could have loaded another.
const unsigned short StartupControlWord = FpGetControlWord();

enum class TSetting { LibraryCaller, Program };

const char* SettingName(TSetting setting)
{
    return setting == TSetting::LibraryCaller ? "library" : "program";
}

void MakeSetting(TSetting setting)
{
    if (setting == TSetting::LibraryCaller)
        FpSetControlWord(StartupControlWord);
    else
        InitFloatingPoint();
}

std::string BenchName(const char* function, TSetting setting, TFieldTextKind kind)
{
    return std::string(function) + "/" + SettingName(setting) + "/" + FieldTextKindName(kind);
}

void SetItems(benchmark::State& state, std::size_t perIteration)
{
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(perIteration));
}

void ReadFieldBench(benchmark::State& state, TSetting setting, const TTexts& texts)
{
    MakeSetting(setting);
    for (auto _ : state)
        for (const std::string& text : *texts)
            benchmark::DoNotOptimize(StoreQuantity(TextToQuantity(text)));
    SetItems(state, texts->size());
}

void StrtoldBench(benchmark::State& state, TSetting setting, const TTexts& texts)
{
    MakeSetting(setting);
    for (auto _ : state) {
        for (const std::string& text : *texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtold(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    SetItems(state, texts->size());
}

// Doubles as the solvers produce them: quotients and products of field values.
const std::vector<double>& FieldValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> out;
        for (std::size_t i = 0; i < InputCount; ++i) {
            const double a = static_cast<double>(1 + random() % 1000);
            const double b = static_cast<double>(1 + random() % 97);
            switch (i % 4) {
            case 0:
                out.push_back(a / b);
                break;
            case 1:
                out.push_back(a * b);
                break;
            case 2:
                out.push_back(-(a / b) * 1e-7);
                break;
            default:
                out.push_back(unit(random) * 1e20);
                break;
            }
        }
        return out;
    }();
    return values;
}

void QuantityToTextBench(benchmark::State& state)
{
    InitFloatingPoint();
    const auto& values = FieldValues();
    for (auto _ : state)
        for (double value : values)
            benchmark::DoNotOptimize(QuantityToText(value));
    SetItems(state, values.size());
}
BENCHMARK(QuantityToTextBench)->Name("QuantityToText");

void SnprintfBench(benchmark::State& state)
{
    InitFloatingPoint();
    const auto& values = FieldValues();
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.15Lg", static_cast<long double>(value));
            benchmark::DoNotOptimize(buffer);
        }
    }
    SetItems(state, values.size());
}
BENCHMARK(SnprintfBench)->Name("Snprintf");

// One solve-for-T command at logic level: read five fields, compute, write five fields.
void SolveCommandBench(benchmark::State& state)
{
    InitFloatingPoint();
    const TPoolTexts typed{"10", "20", "2", "4", "0"};
    TPoolDatas datas = SamplePoolDatas;
    for (auto _ : state) {
        ReadPoolTexts(typed, datas);
        benchmark::DoNotOptimize(ComputeFullTime(datas));
        benchmark::DoNotOptimize(WritePoolTexts(datas));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SolveCommandBench)->Name("SolveCommand");

// Registers the reading benchmarks for every setting and kind; returns the pairs to compare.
std::vector<TRatioReporter::TPair> RegisterReadingBenchmarks()
{
    std::vector<TRatioReporter::TPair> pairs;
    for (TFieldTextKind kind : AllFieldTextKinds) {
        // Each benchmark keeps its own share of the texts it reads.
        const TTexts texts = std::make_shared<const std::vector<std::string>>(MakeFieldTexts(kind, InputCount));
        for (TSetting setting : {TSetting::LibraryCaller, TSetting::Program}) {
            const std::string read = BenchName("Read", setting, kind);
            const std::string strtold = BenchName("Strtold", setting, kind);
            benchmark::RegisterBenchmark(read.c_str(), ReadFieldBench, setting, texts);
            benchmark::RegisterBenchmark(strtold.c_str(), StrtoldBench, setting, texts);
            pairs.push_back(
                {std::string(SettingName(setting)) + " " + FieldTextKindName(kind) + ": read/strtold", read, strtold});
        }
    }
    pairs.push_back({"QuantityToText/snprintf", "QuantityToText", "Snprintf"});
    return pairs;
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults first, so that the same flags given on the command line win.
    std::vector<char*> arguments{argv[0]};
    char minimumTime[] = "--benchmark_min_time=0.2";
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), {minimumTime, repetitions, interleaving, aggregatesOnly});
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());

    TRatioReporter reporter(RegisterReadingBenchmarks(), static_cast<double>(InputCount),
                            isatty(STDOUT_FILENO) ? TRatioReporter::OO_Color : TRatioReporter::OO_None);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

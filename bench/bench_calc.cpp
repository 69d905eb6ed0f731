// Speed of the quantity text conversion against the C library on the same inputs, and of one
// whole solving command as the main window runs it (five texts in, compute, five texts out).
//   bench_calc --benchmark_min_time=1
// Compare TextToQuantity with Strtold, and QuantityToText with Snprintf: each pair works on the
// same 10,000 field-like texts or doubles.
#include "calc/PoolDatas.h"
#include "calc/PoolTexts.h"
#include "calc/QuantityText.h"
#include "platform/FloatingPoint.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t InputCount = 10'000;

// Texts as users type them and as the program writes them back: short integers, decimals,
// fifteen-digit results, scientific forms, a few with blanks.
const std::vector<std::string>& FieldTexts()
{
    static const std::vector<std::string> texts = [] {
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int> kind(0, 5);
        std::uniform_int_distribution<long long> integer(0, 100'000);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<std::string> out;
        char buffer[64];
        while (out.size() < InputCount) {
            switch (kind(random)) {
            case 0: out.push_back(std::to_string(integer(random))); break;
            case 1: std::snprintf(buffer, sizeof buffer, "%.2f", unit(random) * 1000); out.push_back(buffer); break;
            case 2: std::snprintf(buffer, sizeof buffer, "%.15g", unit(random) * 100); out.push_back(buffer); break;
            case 3: std::snprintf(buffer, sizeof buffer, "%.6E", unit(random) * 1e-5); out.push_back(buffer); break;
            case 4: out.push_back(" " + std::to_string(integer(random) % 100) + " "); break;
            default: std::snprintf(buffer, sizeof buffer, "-%.3g", unit(random)); out.push_back(buffer); break;
            }
        }
        return out;
    }();
    return texts;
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
            case 0: out.push_back(a / b); break;
            case 1: out.push_back(a * b); break;
            case 2: out.push_back(-(a / b) * 1e-7); break;
            default: out.push_back(unit(random) * 1e20); break;
            }
        }
        return out;
    }();
    return values;
}

void TextToQuantityBench(benchmark::State& state)
{
    InitFloatingPoint();
    const auto& texts = FieldTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(TextToQuantity(text));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(TextToQuantityBench)->Name("TextToQuantity");

void StrtoldBench(benchmark::State& state)
{
    const auto& texts = FieldTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtold(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(StrtoldBench)->Name("Strtold");

void QuantityToTextBench(benchmark::State& state)
{
    InitFloatingPoint();
    const auto& values = FieldValues();
    for (auto _ : state)
        for (double value : values)
            benchmark::DoNotOptimize(QuantityToText(value));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(QuantityToTextBench)->Name("QuantityToText");

void SnprintfBench(benchmark::State& state)
{
    const auto& values = FieldValues();
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.15Lg", static_cast<long double>(value));
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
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

} // namespace

BENCHMARK_MAIN();

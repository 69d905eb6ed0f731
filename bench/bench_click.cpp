// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One compute-button click of the main window, handled on the offscreen platform: reading the
// five fields, solving for T and writing the fields back. Reference in the same run: a click
// of a plain button whose handler does nothing, i.e. Qt's own cost of delivering a click.

#include "gui/Application.h"
#include "platform/Paths.h"
#include "ui/UMain.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ComputeFullTimeClick(benchmark::State& state)
{
    QTemporaryDir folder;
    OverrideExeNameForTests(folder.filePath("brimsol").toStdString());
    TFrmMain window(Application);
    window.show();
    for (auto _ : state)
        window.BtnComputeFullTime->click();
    OverrideExeNameForTests("");
}
BENCHMARK(BM_ComputeFullTimeClick);

void BM_PlainButtonClick(benchmark::State& state)
{
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button.show();
    for (auto _ : state)
        button.click();
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_PlainButtonClick);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

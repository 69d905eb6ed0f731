// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program under random input: the application object and its three windows are made as
// the entry point makes them, the event loop runs, and thousands of random keys, clicks and menu
// commands go to whatever window is in front. Afterwards the main window must still compute,
// File > Exit must end the loop, and the settings file must hold the language flag of the end
// of the run with everything else in it unchanged. A watchdog ends a hung run.
//
//   BRIMSOL_RANDOM_SEED     the seed (default: taken from the clock); printed first
//   BRIMSOL_RANDOM_ACTIONS  how many actions (default 20000)

#include "tests/robustness/RandomInputDriver.h"

#include "calc/QuantityText.h"
#include "gui/Application.h"
#include "gui/ShellOpen.h"
#include "platform/FloatingPoint.h"
#include "platform/Paths.h"
#include "ui/UAboutBox.h"
#include "ui/UMain.h"
#include "ui/UVisitePhone.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr long kDefaultActions = 20000;
// Longest time one action may take, sanitizers included, before the run counts as hung.
constexpr auto kHangAfter = std::chrono::seconds(60);

std::uint64_t SeedFromEnvironment()
{
    if (const char* text = std::getenv("BRIMSOL_RANDOM_SEED"))
        return std::strtoull(text, nullptr, 10);
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

long ActionsFromEnvironment()
{
    const char* text = std::getenv("BRIMSOL_RANDOM_ACTIONS");
    const long actions = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return actions > 0 ? actions : kDefaultActions;
}

// A settings file with more in it than the program's one key, which must survive the run.
QByteArray SettingsFile(char flag)
{
    return QByteArray("; kept by hand\r\n[Other]\r\nName = value\r\n\r\n[Setting]\r\nbChinese=") + flag
        + "\r\nExtra=1\r\n[Tail]\r\nx=y";
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Ends the process when no action has been taken for a while: a hang under random input.
class TWatchdog {
public:
    explicit TWatchdog(std::uint64_t seed)
        : FThread([this, seed] {
            long seen = -1;
            auto since = std::chrono::steady_clock::now();
            while (!FStop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const long done = FProgress.load();
                if (done != seen) {
                    seen = done;
                    since = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - since > kHangAfter) {
                    std::fprintf(stderr, "FAIL: no progress after action %ld (seed %llu)\n", done,
                                 static_cast<unsigned long long>(seed));
                    std::abort();
                }
            }
        })
    { }
    ~TWatchdog()
    {
        FStop = true;
        FThread.join();
    }
    void Progress(long done) { FProgress = done; }

private:
    std::atomic<bool> FStop{false};
    std::atomic<long> FProgress{0};
    std::thread FThread;
};

int failures = 0;

void Check(bool condition, const QString& what)
{
    if (!condition) {
        ++failures;
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    }
}

// The main window after the run: it takes typed fields and a click and computes T.
void CheckStillComputes(TFrmMain& window)
{
    Check(window.isVisible() && window.isEnabled(), "main window not visible and enabled");
    window.activateWindow();
    const QStringList texts{"0", "100", "1", "6", "0"}; // V0, Vmax, Vout, Vin, T
    const std::array<QLineEdit*, 5> edits{window.EditV0, window.EditVmax, window.EditVout, window.EditVin,
                                          window.EditT};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        edits[i]->setFocus();
        edits[i]->selectAll();
        QTest::keyClick(edits[i], Qt::Key_Delete);
        QTest::keyClicks(edits[i], texts[static_cast<int>(i)]);
    }
    // A box would block the click; note it and answer it. The timer ends with this function, so
    // it looks only while the click is handled.
    QString unexpectedBox;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            unexpectedBox = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    answer.start(20);
    QWidget* button = window.BtnComputeFullTime;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->mapTo(&window, button->rect().center()));
    Check(unexpectedBox.isEmpty(), "computing after the run showed: " + unexpectedBox);
    Check(window.EditT->text() == "20", "computing after the run gave T = " + window.EditT->text());
}

} // namespace

int main(int argc, char* argv[])
{
    const std::uint64_t seed = SeedFromEnvironment();
    const long actions = ActionsFromEnvironment();
    std::printf("random input: %ld actions, seed %llu (BRIMSOL_RANDOM_SEED=%llu repeats this run)\n", actions,
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    // As the entry point does.
    InitFloatingPoint();
    TApplication application(argc, argv);
    application.SetDecimalSeparatorHandler(SetDecimalSeparator);
    application.SetTitle("Brimsol 2024");

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    OverrideExeNameForTests(folder.filePath("brimsol").toStdString());
    const QString iniPath = folder.filePath("brimsol.ini");
    const char startFlag = seed % 2 == 0 ? '1' : '0';
    {
        QFile ini(iniPath);
        if (!ini.open(QIODevice::WriteOnly) || ini.write(SettingsFile(startFlag)) < 0)
            return 1;
    }
    ShellOpenCapture shell; // Help > Content and Web open nothing outside the test

    Application->CreateForm(FrmMain);
    Application->CreateForm(FrmVisitePhone);
    Application->CreateForm(AboutBox);

    bool chineseAtEnd = false;
    TRandomInputDriver driver(*FrmMain, seed, actions, [&] {
        CheckStillComputes(*FrmMain);
        chineseAtEnd = FrmMain->EditV0->labelCaption() == QString::fromUtf8(kChineseCaptions.LabelV0);
        FrmMain->MnuExit->trigger();
    });
    TWatchdog watchdog(seed);
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] { watchdog.Progress(driver.ActionsDone()); });
    progress.start(100);
    driver.Start();
    Application->Run();
    progress.stop();

    Check(driver.ActionsDone() == actions, QString("the run ended after %1 actions").arg(driver.ActionsDone()));
    for (const QString& problem : driver.Problems())
        Check(false, problem);
    std::printf("%lld message boxes answered, %zu web or help requests\n",
                static_cast<long long>(driver.Boxes().size()), shell.Urls.size());

    Application->DestroyForms();
    const QByteArray expected = SettingsFile(chineseAtEnd ? '1' : '0');
    const QByteArray written = ReadFile(iniPath);
    Check(written == expected,
          "settings file after exit:\n" + QString::fromUtf8(written) + "\nexpected:\n" + QString::fromUtf8(expected));
    OverrideExeNameForTests("");
    if (failures != 0)
        std::fprintf(stderr, "%d failures (seed %llu)\n", failures, static_cast<unsigned long long>(seed));
    return failures == 0 ? 0 : 1;
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's entry: floating-point setting, the application object and its title, the three
// windows in order, the event loop, and the shutdown that destroys the windows newest first, so
// that the main window, destroyed last, writes the settings file. The exit code is 0 after a
// normal run and after a failed start-up alike.

#include "calc/QuantityText.h"
#include "gui/Application.h"
#include "gui/TerminationSignals.h"
#include "gui/ToolkitTranslations.h"
#include "platform/FloatingPoint.h"
#include "ui/ProgramIcon.h"
#include "ui/UAboutBox.h"
#include "ui/UMain.h"
#include "ui/UVisitePhone.h"
#include "ui/WebAddress.h"

#include <QGuiApplication>

namespace {

constexpr char kApplicationTitle[] = "Brimsol 2024";

int WinMain()
{
    try {
        Application->Initialize();
        Application->SetTitle(kApplicationTitle);
        Application->CreateForm(FrmMain);
        Application->CreateForm(FrmVisitePhone);
        Application->CreateForm(AboutBox);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // First of all: a termination signal from now on ends the program the usual way, settings
    // stored, even before the toolkit is up.
    CatchTerminationSignals();
    InitFloatingPoint();
    TApplication application(argc, argv);
    InstallToolkitTranslations();
    QGuiApplication::setWindowIcon(ProgramTitleBarIcon());
    // Wayland's app id, and the hint X desktops read, name the installed desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    application.SetDecimalSeparatorHandler(SetDecimalSeparator);
    const int exitCode = WinMain();
    application.DestroyForms();
    return exitCode;
}

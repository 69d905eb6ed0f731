// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/Application.h"

#include "gui/DecimalSeparator.h"
#include "gui/EventGuard.h"
#include "gui/Form.h"
#include "gui/MessageBoxText.h"
#include "gui/NoDisplayReport.h"
#include "gui/ShownMessage.h"
#include "gui/TerminationSignals.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <utility>

TApplication* Application = nullptr;

namespace {

constexpr unsigned kIconMask = 0xF0;
constexpr char kGenericReportCaption[] = "Application Error";

constexpr char kFallbackProgramName[] = "brimsol";

// Qt ends the process with a fatal message when no platform plugin can connect to a display.
// While the Qt application is built its messages are held back; a fatal one becomes one line of
// our own and exit code 1 instead of an abort (the toolkit's advice to reinstall the application
// would mislead), and otherwise the held messages go out as usual.
struct THeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<THeldMessage> gHeldMessages;

void HoldingMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const TEnvironment environment = [](const char* name) { return std::getenv(name); };
        std::fprintf(stderr, "%s\n",
                     NoDisplayLine(PlatformsTried(environment, InstalledPlatforms()), environment).c_str());
        std::_Exit(EXIT_FAILURE);
    }
    gHeldMessages.push_back({type, qFormatLogMessage(type, context, message)});
}

void ReleaseHeldMessages()
{
    for (const THeldMessage& held : gHeldMessages)
        std::fprintf(stderr, "%s\n", qPrintable(held.text));
    gHeldMessages.clear();
}

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & kIconMask) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

// Message texts use "\r\n" between lines; a Qt label wants "\n" alone.
QString DisplayText(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

std::string Demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

} // namespace

TApplication::TApplication(int argc, char** argv)
    : FProgramName(argc > 0 && argv && argv[0] ? argv[0] : kFallbackProgramName)
{
    // Qt reads its own options (-platform, -qwindowtitle, -reverse …) from the arguments it is
    // given, so it gets the program's name alone; the platform comes from QT_QPA_PLATFORM.
    FQtArgv[0] = FProgramName.data();
    const QtMessageHandler previous = qInstallMessageHandler(HoldingMessageHandler);
    FQtApplication = std::make_unique<QApplication>(FQtArgc, FQtArgv);
    qInstallMessageHandler(previous);
    ReleaseHeldMessages();

    // Left to right for good: set explicitly, it no longer follows a translation's direction.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    // The main window's close ends the program, not the last visible window going away.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
    SetFailureHandler(
        [this](QObject* sender, std::exception_ptr failure) { HandleException(sender, std::move(failure)); });
    FSignals = std::make_unique<TTerminationSignals>([this] { Terminate(); });
    FQtApplication->installEventFilter(this);
}

TApplication::~TApplication()
{
    DestroyForms();
    FSignals.reset();
    if (Application == this) {
        Application = nullptr;
        SetFailureHandler(nullptr);
    }
    if (FQtApplication)
        FQtApplication->removeEventFilter(this);
    FQtApplication.reset();
}

void TApplication::SetTitle(const std::string& title)
{
    FTitle = title;
    QCoreApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::AddForm(TForm* form)
{
    FForms.push_back(form);
    if (!FMainForm) {
        FMainForm = form;
        form->MakeMainWindow([this] { Terminate(); });
    } else
        form->PolishWhenShown(); // hidden until asked for: the main window is painted first
}

void TApplication::Run()
{
    // A termination signal that came while the windows were made ends the program unshown.
    if (FSignals)
        FSignals->DeliverPending();
    if (FMainForm && !FTerminated)
        FMainForm->show();
    while (!FTerminated)
        QApplication::exec();
}

void TApplication::Terminate()
{
    // exit() ends every running event loop, the nested ones of modal windows and message boxes
    // included, and makes any loop started before the main one returns end at once; so one
    // request ends the program whatever window is up. (quit() would first ask each window to
    // close, and a modal window answers that by ending only its own showing.)
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    // Newest first: the main window, created first, goes last and writes the settings file.
    for (TForm* form : FForms)
        form->HideForShutdown();
    while (!FForms.empty()) {
        TForm* form = FForms.back();
        FForms.pop_back();
        if (form == FMainForm)
            FMainForm = nullptr;
        delete form; // a destructor reports its own failures: none throws
    }
}

std::string TApplication::ExeName() const
{
    return ::ExeName();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    if (FMessageBoxHook)
        return FMessageBoxHook(text, caption, flags);
    return ShowMessageBox(text, caption, flags);
}

int TApplication::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();

    // Owned by the application, not by a window; application-modal blocks input to every other
    // window while it is up.
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), DisplayText(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    PrepareMessageBox(box);
    box.exec();

    if (activeWindow)
        activeWindow->activateWindow();
    if (focus)
        focus->setFocus();
    return IDOK;
}

void TApplication::ShowException(const Exception& e)
{
    MessageBox(WithErrorFullStop(ShownMessage(e)), FTitle, MB_ICONSTOP);
}

void TApplication::HandleException(QObject* /*sender*/, std::exception_ptr failure)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const EAbort&) {
        // The silent failure.
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::exception& e) {
        ShowGenericReport(Demangled(typeid(e).name()), e.what());
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        ShowGenericReport(type ? Demangled(type->name()) : "unknown", "");
    }
}

void TApplication::ShowGenericReport(const std::string& typeName, const std::string& what)
{
    // No code address is known for a C++ exception, so the address part stays zero.
    const std::string exe = ::ExeName();
    const std::string module = exe.substr(exe.find_last_of('/') + 1);
    const std::string text = "Exception " + typeName + " in module " + module + " at 0000000000000000.\r\n"
        + WithErrorFullStop(what) + "\r\n";
    MessageBox(text, kGenericReportCaption, MB_ICONSTOP);
}

void TApplication::SetDecimalSeparatorHandler(std::function<void(char)> handler)
{
    FDecimalSeparatorHandler = std::move(handler);
    ReportDecimalSeparator();
}

void TApplication::ReportDecimalSeparator()
{
    if (FDecimalSeparatorHandler)
        FDecimalSeparatorHandler(DecimalSeparatorOf(QLocale::system()));
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    // The locale change reaches every widget; the application object hears it once.
    if (event->type() == QEvent::LocaleChange && watched == FQtApplication.get())
        ReportDecimalSeparator();
    return QObject::eventFilter(watched, event);
}

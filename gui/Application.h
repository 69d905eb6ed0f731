// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The application object: one per process, reached through the global `Application`.
//
// It owns the Qt application, the windows made through CreateForm (destroyed newest first by
// DestroyForms or the destructor), the main window (the first form created), the title, and the
// application message box with the error display built on it. Closing the main window, a
// termination signal or the session's end all come here as Terminate(), which ends Run().
//
// It does not know what the windows contain; the program's own code lives in ui/.

#include "platform/ErrorFullStop.h"
#include "platform/Exceptions.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

class QApplication;
class TForm;
class TTerminationSignals;

// Flags of the application message box: one OK button with a stop or a warning icon.
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr int IDOK = 1;

class TApplication : public QObject {
public:
    // Builds the Qt application. Every argument is ignored, Qt's own options too: Qt is handed
    // the program's name (argv[0]) alone. The reading order is left to right whatever the
    // locale or its translations say. Without a display it prints one line of its own on
    // standard error and ends the process with exit code 1; this is the only exit that is not 0.
    TApplication(int argc, char** argv);
    ~TApplication() override;

    void Initialize() { }

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title);

    // Creates a window of class T. `reference` points to the new object before its constructor
    // runs and is reset to null when the constructor throws (the failure is passed on). The first
    // form created becomes MainForm.
    template <class T> void CreateForm(T*& reference);

    TForm* MainForm() const { return FMainForm; }

    // Shows the main window and runs the event loop until Terminate().
    void Run();
    // Ends Run(): every event loop running ends, those of modal windows and message boxes too,
    // and one started afterwards ends at once, so the shutdown follows whatever window is up.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Destroys the windows made by CreateForm, newest first. Safe to call twice.
    void DestroyForms();

    std::string ExeName() const;

    // Application-modal message box with one OK button, the icon chosen by `flags` (0x10 stop,
    // 0x30 warning). The other windows take no input while it is up; afterwards the window and
    // the control that had the focus get it back. Returns IDOK.
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    // The error display: the failure's message as ShownMessage gives it (a conversion failure
    // quotes its text in a short form), with "." appended when its last character sorts after
    // "." (WithErrorFullStop, platform/ErrorFullStop.h), under the title with the stop icon.
    void ShowException(const Exception& e);

    // Where failures that leave an event handler go (the failure handler of EventGuard.h while
    // the application object exists): EAbort shows nothing, another Exception goes to
    // ShowException, anything else to the generic report "Application Error".
    void HandleException(QObject* sender, std::exception_ptr failure);

    // Called with the decimal separator of the user's locale at start and after each locale change.
    void SetDecimalSeparatorHandler(std::function<void(char)> handler);

    // Test hook: when set, message boxes are passed to it instead of being shown.
    using MessageBoxHook = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
    void SetMessageBoxHook(MessageBoxHook hook) { FMessageBoxHook = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddForm(TForm* form);
    void ReportDecimalSeparator();
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
    void ShowGenericReport(const std::string& typeName, const std::string& what);

    // What Qt is given as its command line; it must outlive the Qt application.
    std::string FProgramName;
    int FQtArgc = 1;
    char* FQtArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> FQtApplication;
    std::unique_ptr<TTerminationSignals> FSignals;
    std::vector<TForm*> FForms;
    TForm* FMainForm = nullptr;
    std::string FTitle;
    bool FTerminated = false;
    std::function<void(char)> FDecimalSeparatorHandler;
    MessageBoxHook FMessageBoxHook;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference)
{
    // Storage first, so the reference is valid while the constructor runs.
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    try {
        new (storage) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    AddForm(reference);
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of the session) end the program the way closing the main
// window does. The signal handler only writes one byte to a pipe; a socket notifier on the event
// loop reads it and runs `onSignal`, so nothing but write() runs in signal context.
//
// SIGINT and SIGHUP that the parent left ignored stay ignored, as the convention has it: under
// `nohup`, or started in the background by a shell, closing the terminal or pressing Ctrl+C
// there does not end the program. SIGTERM is always caught.
//
// CatchTerminationSignals, called first thing in main, catches them from the start: a signal
// that comes before the toolkit or the windows exist waits in the pipe, and the first watcher
// made (the application's) hands it on at once, so the program still ends the usual way and
// stores its settings. From then on the handlers stay for the life of the process, so that a
// signal during the shutdown cannot cut it short. It also makes SIGPIPE harmless: a write to a
// closed pipe (standard error read by a program that has ended) fails with EPIPE instead of
// ending the program. SIGPIPE is caught by a handler that does nothing rather than ignored, as an
// ignored signal would stay ignored in the programs this one starts.
//
// The newest watcher alone receives the signals; the one before takes them back when it goes.

#include <QObject>

#include <functional>

class QSocketNotifier;

// Installs the handlers (SIGTERM, SIGINT, SIGHUP, SIGPIPE; not SIGINT or SIGHUP when ignored
// before the first call) for the rest of the process's life. Safe to call more than once.
void CatchTerminationSignals();

class TTerminationSignals : public QObject {
public:
    // Catches the signals (again: a test framework may have replaced the handlers) and hands
    // `onSignal` any that came before, before returning.
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals() override;

    // Runs `onSignal` now if a signal is waiting; the event loop would otherwise run it at its
    // next turn. For the moment just before the main window is shown.
    void DeliverPending();

private:
    void Drain();

    std::function<void()> FOnSignal;
    QSocketNotifier* FNotifier = nullptr;
    bool FRestoreDefaults = false;
};

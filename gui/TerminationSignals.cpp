// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::array kTerminationSignals{SIGTERM, SIGINT, SIGHUP};
// The signals a program leaves ignored when its parent ignored them: nohup ignores SIGHUP, and a
// shell ignores SIGINT for a job it starts in the background.
constexpr std::array kKeptIgnored{SIGINT, SIGHUP};

// The pipe from the handler to the event loop. Made once and never closed: a handler may run at
// any moment, and a closed descriptor's number could by then name another file.
int gPipe[2] = {-1, -1};
// Whether main caught the signals for the whole process (else the last watcher gives them back).
bool gCaughtForLife = false;
// The watchers alive, oldest first; the newest receives the signals.
std::vector<TTerminationSignals*>& Watchers()
{
    static std::vector<TTerminationSignals*> watchers;
    return watchers;
}

// The signals of kKeptIgnored that were ignored before the first handler was installed.
sigset_t& IgnoredAtStart()
{
    static sigset_t ignored = [] {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kKeptIgnored) {
            struct sigaction current { };
            if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
                sigaddset(&set, signal);
            }
        }
        return set;
    }();
    return ignored;
}

// Whether the program handles `signal`: every termination signal but one its parent left ignored.
bool Handles(int signal)
{
    return sigismember(&IgnoredAtStart(), signal) != 1;
}

extern "C" void OnTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // write is async-signal-safe; a full pipe already holds a pending request, so its result
    // needs no look.
    const ssize_t written = write(gPipe[1], &byte, 1);
    (void)written;
    errno = savedErrno;
}

extern "C" void OnBrokenPipe(int)
{ }

bool InstallHandlers()
{
    if (gPipe[0] < 0 && pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false; // without a pipe the signals keep their default action, which also ends the process
    }
    struct sigaction action { };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnTerminationSignal;
    for (int signal : kTerminationSignals) {
        if (Handles(signal)) {
            sigaction(signal, &action, nullptr);
        }
    }
    action.sa_handler = OnBrokenPipe;
    sigaction(SIGPIPE, &action, nullptr);
    return true;
}

// Empties the pipe; true when it held a signal.
bool TakeSignals()
{
    char buffer[64];
    bool any = false;
    while (read(gPipe[0], buffer, sizeof buffer) > 0) {
        any = true;
    }
    return any;
}

} // namespace

void CatchTerminationSignals()
{
    if (InstallHandlers()) {
        gCaughtForLife = true;
    }
}

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal) : FOnSignal(std::move(onSignal))
{
    if (!InstallHandlers()) {
        return;
    }
    FRestoreDefaults = !gCaughtForLife;
    if (!Watchers().empty()) {
        Watchers().back()->FNotifier->setEnabled(false);
    }
    Watchers().push_back(this);
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Drain(); });
    DeliverPending();
}

TTerminationSignals::~TTerminationSignals()
{
    if (!FNotifier) {
        return;
    }
    delete FNotifier;
    std::vector<TTerminationSignals*>& watchers = Watchers();
    const bool wasNewest = watchers.back() == this;
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
    if (wasNewest && !watchers.empty()) {
        watchers.back()->FNotifier->setEnabled(true);
    }
    if (FRestoreDefaults && watchers.empty()) {
        struct sigaction action { };
        action.sa_handler = SIG_DFL;
        for (int signal : kTerminationSignals) {
            if (Handles(signal)) {
                sigaction(signal, &action, nullptr);
            }
        }
        sigaction(SIGPIPE, &action, nullptr);
        TakeSignals();
    }
}

void TTerminationSignals::DeliverPending()
{
    if (FNotifier && Watchers().back() == this && TakeSignals() && FOnSignal) {
        FOnSignal();
    }
}

void TTerminationSignals::Drain()
{
    if (TakeSignals() && FOnSignal) {
        FOnSignal();
    }
}

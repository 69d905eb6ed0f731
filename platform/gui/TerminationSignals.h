#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of the session) end the program the way closing the main
// window does. The signal handler only writes one byte to a pipe; a socket notifier on the event
// loop reads it and runs `onSignal`, so nothing but write() runs in signal context.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TTerminationSignals : public QObject {
public:
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals() override;

private:
    void Drain();

    std::function<void()> FOnSignal;
    QSocketNotifier* FNotifier = nullptr;
};

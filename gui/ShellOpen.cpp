// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/ShellOpen.h"

#include "gui/EventGuard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace {

ShellOpenCapture* activeCapture = nullptr;

// Openers still running. They are stopped when the application object goes, before the event
// loop that would report their result is gone; a viewer or browser they started keeps running.
QList<QPointer<QProcess>> runningOpeners;

void StopRunningOpeners()
{
    for (const QPointer<QProcess>& opener : std::as_const(runningOpeners)) {
        if (!opener)
            continue;
        opener->disconnect();
        opener->kill();
        opener->waitForFinished(1000);
        delete opener.data();
    }
    runningOpeners.clear();
}

// Starts `opener url` without waiting. Exit code 0 means the desktop found a program and started
// it; any other code, a crash or a failed start means nothing opened the URL.
void StartOpener(const QString& opener, const QUrl& url, ShellOpenFailed onFailure)
{
    static const bool cleanupRegistered = [] {
        qAddPostRoutine(StopRunningOpeners);
        return true;
    }();
    (void)cleanupRegistered;

    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromLatin1(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    const auto finish = [process, onFailure = std::move(onFailure)](bool failed) {
        runningOpeners.removeAll(process);
        process->disconnect();
        process->deleteLater();
        if (failed && onFailure)
            RunGuarded(nullptr, onFailure);
    };
    QObject::connect(process, &QProcess::finished, process, [finish](int exitCode, QProcess::ExitStatus status) {
        finish(status != QProcess::NormalExit || exitCode != 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(true);
    });
    runningOpeners.append(process);
    process->start();
}

// The first line of a helper program's output, taken from the chunks as they are read: at most
// kHelperLineLimit bytes are kept and everything after them is dropped, so a helper that prints
// without end costs no memory.
class TFirstLine {
public:
    void Take(const QByteArray& chunk)
    {
        if (FComplete)
            return;
        const qsizetype end = chunk.indexOf('\n');
        const qsizetype length = end < 0 ? chunk.size() : end;
        FLine.append(chunk.constData(), std::min(length, kHelperLineLimit - FLine.size()));
        FComplete = end >= 0 || FLine.size() == kHelperLineLimit;
    }
    QString Text() const { return QString::fromLocal8Bit(FLine).trimmed(); }
    void Clear() { *this = TFirstLine(); }

private:
    QByteArray FLine;
    bool FComplete = false;
};

// How a helper program that is still running is ended.
enum class TEnding {
    InTheBackground, // while the event loop runs: the window never waits for it
    Now,             // at exit, when no event loop is left to report the end
};

// Query tools killed in the background whose end has not been reported yet; at exit they are
// reaped (killed already, they end at once).
QList<QPointer<QProcess>> endingQueries;

// Ends `process`, which runs in a process group of its own, together with everything it started:
// a query tool may hand its work to a child (a script runs "sleep"), which would otherwise live
// on under init. The group is killed; in the background the object goes once its end is
// reported, so the window thread never blocks on it.
void EndProcessGroup(QProcess* process, TEnding ending)
{
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
        const auto leader = static_cast<pid_t>(process->processId());
        // Before the child has made its group there is none to kill; then the child alone.
        if (leader <= 0 || ::kill(-leader, SIGKILL) != 0)
            process->kill();
        if (ending == TEnding::Now) {
            process->waitForFinished();
        } else {
            process->setParent(nullptr);
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            endingQueries.removeAll(nullptr);
            endingQueries.append(process);
            return;
        }
    }
    if (ending == TEnding::Now)
        delete process;
    else
        process->deleteLater();
}

class TDesktopQuery;
// The query waiting for its answer; one at a time.
TDesktopQuery* pendingQuery = nullptr;

// `xdg-mime query default <type>` for each name in turn, one process at a time, without
// waiting: the first that ends with code 0 and prints a line answers "a program"; when none
// does, or the time runs out first, the answer is "none".
class TDesktopQuery : public QObject {
public:
    TDesktopQuery(const QString& tool, const QStringList& typeNames, DesktopProgramAnswer answer)
        : FTool(tool)
        , FNames(typeNames)
        , FAnswer(std::move(answer))
    {
        FDeadline.setSingleShot(true);
        FDeadline.setTimerType(Qt::PreciseTimer);
        connect(&FDeadline, &QTimer::timeout, this, [this] { Finish(false); });
        FDeadline.start(kDesktopQueryTimeoutMs);
        // From the event loop, so the answer never comes before the call that asked has returned.
        QTimer::singleShot(0, this, [this] { StartNext(); });
    }
    ~TDesktopQuery() override { StopProcess(); }

    // Ends the query without an answer, at exit.
    void Stop()
    {
        FAnswer = nullptr;
        FDeadline.stop();
        StopProcess(TEnding::Now);
    }

private:
    void StartNext()
    {
        StopProcess();
        if (FNames.isEmpty()) {
            Finish(false);
            return;
        }
        FLine.Clear();
        FProcess = new QProcess(this);
        FProcess->setProgram(FTool);
        FProcess->setArguments({QStringLiteral("query"), QStringLiteral("default"), FNames.takeFirst()});
        FProcess->setStandardInputFile(QProcess::nullDevice());
        FProcess->setStandardErrorFile(QProcess::nullDevice());
        // A group of its own, so that what the tool starts in turn can be ended with it.
        FProcess->setChildProcessModifier([] { ::setpgid(0, 0); });
        connect(FProcess, &QProcess::readyReadStandardOutput, this,
                [this] { FLine.Take(FProcess->readAllStandardOutput()); });
        connect(FProcess, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            FLine.Take(FProcess->readAllStandardOutput());
            if (status == QProcess::NormalExit && exitCode == 0 && !FLine.Text().isEmpty())
                Finish(true);
            else
                QTimer::singleShot(0, this, [this] { StartNext(); });
        });
        connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                QTimer::singleShot(0, this, [this] { StartNext(); });
        });
        FProcess->start();
    }

    void StopProcess(TEnding ending = TEnding::InTheBackground)
    {
        if (QProcess* process = std::exchange(FProcess, nullptr))
            EndProcessGroup(process, ending);
    }

    void Finish(bool hasProgram)
    {
        FDeadline.stop();
        StopProcess();
        DesktopProgramAnswer answer = std::move(FAnswer);
        FAnswer = nullptr;
        deleteLater();
        if (pendingQuery == this)
            pendingQuery = nullptr;
        if (answer)
            RunGuarded(nullptr, [&] { answer(hasProgram); });
    }

    QString FTool;
    QStringList FNames;
    DesktopProgramAnswer FAnswer;
    QProcess* FProcess = nullptr;
    TFirstLine FLine;
    QTimer FDeadline;
};

void StopPendingQuery()
{
    if (TDesktopQuery* query = std::exchange(pendingQuery, nullptr)) {
        query->Stop();
        delete query;
    }
    for (const QPointer<QProcess>& process : std::exchange(endingQueries, {}))
        if (process)
            EndProcessGroup(process.data(), TEnding::Now);
}

} // namespace

void ShellOpen(const QUrl& url, ShellOpenFailed onFailure)
{
    if (activeCapture) {
        activeCapture->Urls.push_back(url);
        const std::vector<QUrl>& failing = activeCapture->UrlsThatFail;
        const bool fails = activeCapture->OpenFails || std::find(failing.begin(), failing.end(), url) != failing.end();
        if (fails && onFailure)
            onFailure();
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        StartOpener(opener, url, std::move(onFailure));
        return;
    }
    if (!QDesktopServices::openUrl(url) && onFailure)
        onFailure();
}

void ShellOpenFile(const std::string& path, ShellOpenFailed onFailure)
{
    // fromLocalFile percent-encodes every character that has a meaning in a URL, so the viewer
    // receives the path itself, whatever characters it holds.
    const QString absolute = QDir::current().absoluteFilePath(QString::fromStdString(path));
    ShellOpen(QUrl::fromLocalFile(absolute), std::move(onFailure));
}

void ShellOpenAddress(const std::string& address, ShellOpenFailed onFailure)
{
    ShellOpen(QUrl(QString::fromStdString(address), QUrl::StrictMode), std::move(onFailure));
}

bool QueryDesktopProgramFor(const std::string& path, DesktopProgramAnswer answer)
{
    if (activeCapture) {
        const bool hasProgram = activeCapture->DesktopHasProgram;
        RunGuarded(nullptr, [&] { answer(hasProgram); });
        return true;
    }
    if (pendingQuery)
        return false;
    static const bool cleanupRegistered = [] {
        qAddPostRoutine(StopPendingQuery);
        return true;
    }();
    (void)cleanupRegistered;

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // The desktop may have registered its program under the type's canonical name or an alias
    // (application/vnd.ms-htmlhelp is also known as application/x-chm).
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    QStringList names{type.name()};
    names += type.aliases();
    if (tool.isEmpty())
        names.clear(); // nothing to ask: the answer "none" comes from the event loop all the same
    pendingQuery = new TDesktopQuery(tool, names, std::move(answer));
    return true;
}

bool DesktopQueryPending()
{
    return pendingQuery != nullptr;
}

ShellOpenCapture::ShellOpenCapture() : FPrevious(activeCapture)
{
    activeCapture = this;
}

ShellOpenCapture::~ShellOpenCapture()
{
    activeCapture = FPrevious;
}

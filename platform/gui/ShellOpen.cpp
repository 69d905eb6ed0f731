#include "platform/gui/ShellOpen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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

    const auto finish = [process, onFailure](bool failed) {
        runningOpeners.removeAll(process);
        process->disconnect();
        process->deleteLater();
        if (failed && onFailure)
            onFailure();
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

// The first line that `program arguments` prints, or "" when it fails or is not done by `deadline`.
QString FirstLineOf(const QString& program, const QStringList& arguments, QDeadlineTimer deadline)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return output.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

void ShellOpen(const QUrl& url, ShellOpenFailed onFailure)
{
    if (activeCapture) {
        activeCapture->Urls.push_back(url);
        if (activeCapture->OpenFails && onFailure)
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

bool DesktopHasProgramFor(const std::string& path)
{
    if (activeCapture)
        return activeCapture->DesktopHasProgram;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    // The desktop may have registered its program under the type's canonical name or an alias
    // (application/vnd.ms-htmlhelp is also known as application/x-chm).
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    QStringList names{type.name()};
    names += type.aliases();
    const QDeadlineTimer deadline(kDesktopQueryTimeoutMs);
    for (const QString& name : std::as_const(names)) {
        if (!FirstLineOf(query, {QStringLiteral("query"), QStringLiteral("default"), name}, deadline).isEmpty())
            return true;
    }
    return false;
}

ShellOpenCapture::ShellOpenCapture() : previous_(activeCapture)
{
    activeCapture = this;
}

ShellOpenCapture::~ShellOpenCapture()
{
    activeCapture = previous_;
}

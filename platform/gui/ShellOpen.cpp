#include "platform/gui/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QString>

namespace {
ShellOpenCapture* activeCapture = nullptr;
}

void ShellOpen(const QUrl& url)
{
    if (activeCapture) {
        activeCapture->Urls.push_back(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void ShellOpenFile(const std::string& path)
{
    // fromLocalFile percent-encodes every character that has a meaning in a URL, so the viewer
    // receives the path itself, whatever characters it holds.
    const QString absolute = QDir::current().absoluteFilePath(QString::fromStdString(path));
    ShellOpen(QUrl::fromLocalFile(absolute));
}

void ShellOpenAddress(const std::string& address)
{
    ShellOpen(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

ShellOpenCapture::ShellOpenCapture() : previous_(activeCapture)
{
    activeCapture = this;
}

ShellOpenCapture::~ShellOpenCapture()
{
    activeCapture = previous_;
}

#pragma once
// Hands a document or a web address to the desktop, which opens it with whatever program the
// user associates with it: a help viewer for a ".chm" file, the default browser for a web page.
// The call returns as soon as the request is handed over; it does not wait for that program and
// its result is not examined, so a missing viewer or browser is the desktop's to report.
//
// A local file always travels as a file URL made from its path, never as text on a command line:
// a path with blanks, quotes, '$', ';' or a leading '-' opens exactly that file and nothing else.
// No shell command string is ever built.
//
// Tests see the URL that would be opened, without starting any program, through a
// ShellOpenCapture kept alive for the length of the test.
#include <QUrl>

#include <string>
#include <vector>

// Opens `url` with the desktop's handler (QDesktopServices::openUrl), or records it while a
// ShellOpenCapture exists.
void ShellOpen(const QUrl& url);

// Opens the local file `path` (UTF-8). A relative path is taken from the working folder.
//   "/opt/my tools/brimsol.chm" -> file:///opt/my%20tools/brimsol.chm
void ShellOpenFile(const std::string& path);

// Opens the absolute web address `address` as it stands.
void ShellOpenAddress(const std::string& address);

// While an object of this class exists, ShellOpen records each URL in `Urls` instead of handing
// it to the desktop. Captures nest: the newest one records, and destroying it restores the one
// before. GUI thread only, like the calls it records.
class ShellOpenCapture {
public:
    ShellOpenCapture();
    ~ShellOpenCapture();
    ShellOpenCapture(const ShellOpenCapture&) = delete;
    ShellOpenCapture& operator=(const ShellOpenCapture&) = delete;

    std::vector<QUrl> Urls;

private:
    ShellOpenCapture* previous_;
};

#pragma once
// Hands a document or a web address to the desktop, which opens it with whatever program the
// user associates with it: a help viewer for a ".chm" file, the default browser for a web page.
//
// The request goes to the desktop's opener, xdg-open, started with the URL as its one argument
// (no shell, no command string). The call returns at once; the opener's result arrives later,
// and when it could not be started or reports that it found no program or the program failed,
// `onFailure` runs on the GUI thread so the caller can say so. Without xdg-open the request goes
// through QDesktopServices, whose only answer is whether it could hand the URL on.
//
// A local file always travels as a file URL made from its path, never as text on a command line:
// a path with blanks, quotes, '$', ';' or a leading '-' opens exactly that file and nothing else.
//
// Tests see the URL that would be opened, without starting any program, through a
// ShellOpenCapture kept alive for the length of the test.
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

// What a caller does when nothing could open its URL; empty: nothing.
using ShellOpenFailed = std::function<void()>;

// Opens `url` with the desktop's handler, or records it while a ShellOpenCapture exists.
void ShellOpen(const QUrl& url, ShellOpenFailed onFailure = {});

// Opens the local file `path` (UTF-8). A relative path is taken from the working folder.
//   "/opt/my tools/brimsol.chm" -> file:///opt/my%20tools/brimsol.chm
void ShellOpenFile(const std::string& path, ShellOpenFailed onFailure = {});

// Opens the absolute web address `address` as it stands.
void ShellOpenAddress(const std::string& address, ShellOpenFailed onFailure = {});

// Whether the desktop names a program for the type of the file at `path`: the file's MIME type
// (or one of its aliases) has a default application for `xdg-mime query default`. The queries
// together take at most kDesktopQueryTimeoutMs; a query that fails or runs out of time, or no
// xdg-mime to ask, counts as "none".
bool DesktopHasProgramFor(const std::string& path);

inline constexpr int kDesktopQueryTimeoutMs = 3000;

// While an object of this class exists, ShellOpen records each URL in `Urls` instead of handing
// it to the desktop, calls the failure handler at once when `OpenFails` is set, and
// DesktopHasProgramFor answers `DesktopHasProgram`. Captures nest: the newest one records, and
// destroying it restores the one before. GUI thread only, like the calls it records.
class ShellOpenCapture {
public:
    ShellOpenCapture();
    ~ShellOpenCapture();
    ShellOpenCapture(const ShellOpenCapture&) = delete;
    ShellOpenCapture& operator=(const ShellOpenCapture&) = delete;

    std::vector<QUrl> Urls;
    bool OpenFails = false;
    bool DesktopHasProgram = true;

private:
    ShellOpenCapture* previous_;
};

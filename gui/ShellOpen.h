// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Hands a document or a web address to the desktop, which opens it with whatever program the
// user associates with it: a help viewer for a ".chm" file, the default browser for a web page.
//
// The request goes to the desktop's opener, xdg-open, started with the URL as its one argument
// (no shell, no command string). The call returns at once; the opener's result arrives later,
// and when it could not be started or reports that it found no program or the program failed,
// `onFailure` runs on the GUI thread so the caller can say so. Without xdg-open the request goes
// through QDesktopServices, whose only answer is whether it could hand the URL on. The opener's
// output goes straight to the program's own standard output and error; nothing of it is held.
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

// What a caller does with the desktop's answer to QueryDesktopProgramFor.
using DesktopProgramAnswer = std::function<void(bool hasProgram)>;

// Asks, without waiting, whether the desktop names a program for the type of the file at `path`:
// the file's MIME type (or one of its aliases) has a default application for
// `xdg-mime query default`. `answer` runs later on the GUI thread, inside the event-handler guard;
// the window goes on painting and taking input meanwhile. The queries together take at most
// kDesktopQueryTimeoutMs; a query that fails or runs out of time, or no xdg-mime to ask, counts as
// "none". Each xdg-mime runs in a process group of its own, and a query that runs out of time is
// ended with the whole group, whatever it started; the window does not wait for that end. Of
// what xdg-mime prints, only the first line (at most kHelperLineLimit bytes) is kept;
// the rest is read and dropped as it comes.
//
// One query at a time: while one is pending, a second call starts nothing, its `answer` never
// runs, and it returns false. Returns true when the query was taken on. A query still pending
// when the application object goes is stopped, and its answer does not run.
bool QueryDesktopProgramFor(const std::string& path, DesktopProgramAnswer answer);

// Whether a QueryDesktopProgramFor is waiting for its answer.
bool DesktopQueryPending();

inline constexpr int kDesktopQueryTimeoutMs = 3000;
inline constexpr qsizetype kHelperLineLimit = 4096;

// While an object of this class exists, ShellOpen records each URL in `Urls` instead of handing
// it to the desktop, calls the failure handler at once when `OpenFails` is set or the URL is one
// of `UrlsThatFail`, and
// QueryDesktopProgramFor answers `DesktopHasProgram` at once. Captures nest: the newest one
// records, and destroying it restores the one before. GUI thread only, like the calls it records.
class ShellOpenCapture {
public:
    ShellOpenCapture();
    ~ShellOpenCapture();
    ShellOpenCapture(const ShellOpenCapture&) = delete;
    ShellOpenCapture& operator=(const ShellOpenCapture&) = delete;

    std::vector<QUrl> Urls;
    bool OpenFails = false;
    std::vector<QUrl> UrlsThatFail;
    bool DesktopHasProgram = true;

private:
    ShellOpenCapture* FPrevious;
};

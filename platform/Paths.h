// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Paths of the running program and the path services its files rely on: the extension change
// that derives the settings and help files from the executable, the file test, and the user's
// configuration folder. They only compute and look, except PreparePrivateFolder, which creates
// missing folders and makes the user's own folder private, and nothing else.

#include <string>

// Full path of the running executable as the kernel reported it (/proc/self/exe) when the
// program started, or the path set by OverrideExeNameForTests. Fixed at start-up, so an upgrade
// that replaces the file while the program runs does not turn it into "<path> (deleted)".
// Empty when the kernel reports nothing.
std::string ExeName();

// Test seam: makes ExeName return `path` until called again; an empty path restores the
// kernel's answer. The program itself never calls it.
void OverrideExeNameForTests(const std::string& path);

// Replaces the extension of the last path element. Scanning from the end, the first full stop,
// '/', '\' or ':' decides: a full stop is cut off with what follows and `ext` (with its own
// full stop) is appended; any other delimiter, or none, means the name has no extension and
// `ext` is appended to the whole path.
//   /opt/pool.data/calc, ".ini"   -> /opt/pool.data/calc.ini
//   /home/u/calc.old.bin, ".ini"  -> /home/u/calc.old.ini
//   C:\Tools\pool.data\Calc.exe   -> C:\Tools\pool.data\Calc.ini
// The delimiters are ASCII, so a UTF-8 path cannot hide one inside a multibyte character.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The folder part of `path` up to and including its last '/', or "" for a bare name; NameOf is
// what follows that '/' (the whole path when it has none).
//   /usr/share/brimsol/brimsol.chm  -> /usr/share/brimsol/ and brimsol.chm
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// True when there is an entry at exactly this path, following symbolic links, that is not a
// folder. A dangling link or a folder gives false.
bool FileExists(const std::string& path);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config. Empty when neither gives an absolute path. Nothing is created.
std::string UserConfigFolder();

// What PreparePrivateFolder found or did.
enum class TPrivateFolder {
    Ready,       // a real folder of this user's that nobody else may use
    MadePrivate, // a real folder of this user's that was open to others: now mode 0700
    Refused,     // a symbolic link, no folder, or another user's folder: left as it is
    NotCreated,  // missing, and not made (no permission, or root in another user's folder)
};

// Makes `folder` (an absolute path) ready to hold files of this user's alone, as the user's
// configuration folders are kept. Each missing folder on the way is created with mode 0700 and,
// once made, must be a real folder owned by this user. The last folder, found or made, must be
// a real folder (not a symbolic link) owned by this user; if others may use it, its mode becomes
// 0700. Folders above the last that already existed are left as they are. Root creates nothing
// inside another user's folder (a HOME kept by `sudo -E`), so that user's folders stay theirs.
TPrivateFolder PreparePrivateFolder(const std::string& folder);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Paths of the running program and the path services its files rely on: the extension change
// that derives the settings and help files from the executable, the file test, and the user's
// configuration folder. They only compute and look, except PreparePrivateFolder, which creates
// missing folders and makes the user's own folder private, and nothing else.

#include "platform/FileDescriptor.h"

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

// The user's home folder: $HOME when it is an absolute path, else empty.
std::string UserHomeFolder();

// What PreparePrivateFolder or OpenPrivateFolder found or did.
enum class TPrivateFolder {
    Ready,       // a real folder of this user's that nobody else may use
    MadePrivate, // a real folder of this user's that was open to others: now mode 0700
    Refused,     // a symbolic link, no folder, or another user's folder: left as it is
    NotCreated,  // missing, and not made (no permission, or root in another user's folder)
    Exposed,     // a folder on the way from the home folder may be changed by another user
};

// The folder PreparePrivateFolder or OpenPrivateFolder opened, or why it did not.
struct TOpenedFolder {
    TPrivateFolder state = TPrivateFolder::NotCreated;
    TFileDescriptor folder;    // Ready, MadePrivate: the folder itself, an O_PATH descriptor
    std::string exposedFolder; // Exposed: the folder on the way that another user may change
    std::string why;           // Exposed: "belongs to another user" or "may be written by others"
};

// Makes `folder` (an absolute path) ready to hold files of this user's alone, as the user's
// configuration folders are kept, and opens it. Each folder is reached from the one above through
// a descriptor, so what is checked is what the descriptor goes on to use: files in it are then
// reached through that descriptor and never through the path again (TProfileFilePlace).
// - The folders from the home folder `home` (included) down to the parent of `folder` must each
//   be owned by this user or root and writable by nobody else, as OpenSSH requires of the
//   folders above a key; else the answer is Exposed, naming the first folder that is not. Run as
//   root, the owner of the home folder counts as the user too (root with another user's HOME
//   reads that user's copy). Folders above the home folder are the kernel's to follow; when
//   `folder` does not lie inside `home` (or `home` is empty), every folder from the root down
//   is checked.
// - Each missing folder on the way is created with mode 0700 and, once made, must be a real
//   folder owned by this user. Root creates nothing inside another user's folder (a HOME kept
//   by `sudo -E`), so that user's folders stay theirs.
// - The last folder, found or made, must be a real folder (not a symbolic link) owned by this
//   user; if others may use it, its mode becomes 0700.
TOpenedFolder PreparePrivateFolder(const std::string& folder, const std::string& home);

// Opens `folder` for reading what it holds, by the rules of PreparePrivateFolder but creating and
// changing nothing: Ready when every folder from `home` down is safe as above and the last is a
// real folder of this user's (or, for root, of the home folder's owner), whatever its mode.
TOpenedFolder OpenPrivateFolder(const std::string& folder, const std::string& home);

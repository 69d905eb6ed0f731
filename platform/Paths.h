#pragma once
// Paths of the running program and the path services its files rely on: the extension change
// that derives the settings and help files from the executable, the file test, and the user's
// configuration folder. They only compute and look, except MakePrivateFolders, which creates
// missing folders and nothing else.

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
//   /usr/lib/brimsol/brimsol.chm  -> /usr/lib/brimsol/ and brimsol.chm
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// True when there is an entry at exactly this path, following symbolic links, that is not a
// folder. A dangling link or a folder gives false.
bool FileExists(const std::string& path);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config. Empty when neither gives an absolute path. Nothing is created.
std::string UserConfigFolder();

// Creates `folder` and any missing folder above it with mode 0700 (readable by the owner alone),
// as the user's configuration folders are made. True when the folder exists afterwards.
bool MakePrivateFolders(const std::string& folder);

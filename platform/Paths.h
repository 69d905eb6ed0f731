#pragma once
// Paths of the running program and the two path services its files rely on: the extension
// change that derives the settings and help files from the executable, and the file test.
// They only compute and look; none of them creates, opens or changes a file.

#include <string>

// Full path of the running executable as the kernel reports it (/proc/self/exe), or the path
// set by OverrideExeNameForTests. Empty when the kernel reports nothing.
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

// True when there is an entry at exactly this path, following symbolic links, that is not a
// folder. A dangling link or a folder gives false.
bool FileExists(const std::string& path);

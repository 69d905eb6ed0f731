// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading a profile file whole, and replacing its content so that it never holds anything but the
// old bytes or the complete new bytes: the new content goes to a temporary file in the same
// folder, is flushed to disk and then renamed over the old file, and the rename is flushed too.
// Two programs replacing the same file at once therefore leave one complete version (the last
// rename wins), never a mixture. A file that is new or was empty has no old content to protect:
// it is written and renamed without the two flushes (as GLib's g_file_set_contents does), so a
// crash in the seconds after can lose it or leave it incomplete, but can cost nothing it held.
//
// A symbolic link as the last part of the path is followed only when it belongs to the user
// running the program or to the owner of the folder holding it; another user's link is neither
// read nor written through, in every folder, whatever the kernel's fs.protected_symlinks says
// (which covers only sticky folders that anyone may write, and only when switched on). Each link
// is checked and then read through one descriptor of the link itself, so it cannot be swapped
// in between. No new file is ever made through a link: a link to a file not yet there is
// refused. A file that this process may not write is refused, as a direct write would be. The
// temporary file is the owner's alone (mode 0600) from the moment it exists and takes the old
// file's mode (and, where allowed, its owner) only once complete, before the rename.
//
// Instances of the program take turns: a replacement holds an exclusive advisory lock (flock) on
// the old file from reading it until the new one is in place, and a read holds a shared one, so
// read-edit-write is never interleaved, on either way of writing below; the last to write wins.
// A file not there yet has nothing to lock; writers of a first file each rename a complete file.
// A replacement also removes this user's temporary files of the same file that are older than a
// minute, which a process killed while writing leaves behind.
//
// Where the folder takes no new file but the file itself may be written (a shared folder), the
// content is written in place instead, so that any single failure leaves the old bytes or the
// whole new ones: the space a longer file needs is reserved before the first byte is written (a
// full disk then refuses it untouched), the new content is written from the start, the rest cut
// off and flushed, and when a step after the first byte fails, the old bytes (held in memory)
// are written back before the failure is reported. Only a crash or a power cut in the middle
// can still leave a mixture there: the system may have stored some of the new blocks and not
// the others. A file with a second name (a hard link) is written in place only when this user
// owns both the file and the folder holding the name written to, since another user's link to a
// file of this user's would otherwise let him choose which file gets edited.
//
// A file larger than kMaxProfileFileSize is never read and never rewritten.

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// The largest profile file read or rewritten, 1 MiB: far more than any settings file needs, and
// small enough that no file, however large or sparse, delays the start or the end of the program.
inline constexpr std::size_t kMaxProfileFileSize = std::size_t{1} << 20;

// The steps of ReadProfileFile and ReplaceProfileFile, in order, as the test seam sees them.
enum class ProfileFileStep {
    ReadFile,        // ReadProfileFile: open and read the file
    ReadOld,         // ReplaceProfileFile: open the target and read the old content
    CreateTemporary, // create the temporary file beside the target
    WriteTemporary,  // write the new content
    SyncTemporary,   // flush it to disk (only when it replaces content)
    SetPermissions,  // give it the old file's mode and owner
    CloseTemporary,  // close it
    Rename,          // rename it over the target
    SyncFolder,      // flush the rename (best effort: refusing it skips the flush)
    WriteInPlace,    // where no temporary file can be made: write the file itself
    SyncInPlace,     // and flush it
};

// Where a profile file lies: a path, whose folder is looked up when the file is used; or a folder
// the caller has already opened and checked, and the file's name in it (the last part of `path`),
// so that the folder is never looked up by path again and cannot be swapped for another one in
// between (see PreparePrivateFolder). `path` names the file in messages either way.
struct TProfileFilePlace {
    TProfileFilePlace(std::string filePath = {}, std::shared_ptr<const TFileDescriptor> openFolder = nullptr)
        : path(std::move(filePath))
        , folder(std::move(openFolder))
    { }
    TProfileFilePlace(const char* filePath) : path(filePath) { }

    std::string path;
    std::shared_ptr<const TFileDescriptor> folder; // the folder holding the file, or null
};

// What a read found.
enum class TProfileFileRead {
    Read,       // the whole content
    NoFile,     // nothing to read: no such file, a refused link, no regular file, larger than
                // kMaxProfileFileSize, or no permission to open it
    Unreadable, // a file is there but could not be read: another program held it locked for
                // more than a few seconds, or reading it failed (an I/O error)
};

// The whole content of the file at `file`, following symbolic links by the rule above. Anything
// but Read leaves `content` unchanged.
TProfileFileRead ReadProfileFileSaying(const TProfileFilePlace& file, std::string& content);

// ReadProfileFileSaying, true when it read the file.
bool ReadProfileFile(const TProfileFilePlace& file, std::string& content);

// Whether there is an entry named like `file` that is no folder, following links as FileExists
// does. Looks only; the link rule applies when the file is read or replaced.
bool ProfileFileExists(const TProfileFilePlace& file);

// Replaces the content of the file at `file` (or of the existing file a symbolic link there
// leads to, by the rule above) by edit(old content); the old content is empty when the file
// does not exist yet. A new file gets mode 0666 less the process's umask. An existing file whose
// content the edit leaves as it is is not touched at all (no temporary file, no flush, its time
// stamps kept). Returns false when the file could not be replaced (it may not be written, a link
// is refused or leads to no file, it is no regular file, it is larger than kMaxProfileFileSize,
// another program holds it locked for more than a few seconds, a step failed, or it would be
// written in place through another user's second name); the old file then holds its old bytes
// and no temporary file is left.
bool ReplaceProfileFile(const TProfileFilePlace& file, const std::function<std::string(const std::string&)>& edit);

// Whether this process's permissions let it store the file at `path` at all: the file (after
// symbolic links) may be written, or the folder holding the path may take a new file. Only
// permissions are looked at; ReplaceProfileFile may still refuse for other reasons.
bool MayStoreProfileFile(const std::string& path);

// Test seam: the hook is called before each step with the step and the file's path; returning
// false makes that step fail as a failed system call would. An empty hook removes it.
void SetProfileFileStepHookForTests(std::function<bool(ProfileFileStep, const std::string&)> hook);

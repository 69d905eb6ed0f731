#pragma once
// Reading a profile file whole, and replacing its content so that it never holds anything but the
// old bytes or the complete new bytes: the new content goes to a temporary file in the same
// folder, is flushed to disk and then renamed over the old file. Two programs replacing the same
// file at once therefore leave one complete version (the last rename wins), never a mixture.
//
// The replacement keeps the old file's permission bits (and, where allowed, its owner), writes
// through symbolic links to the file they lead to, and refuses a file that this process may not
// write, as a direct write would. A folder that may not be written means no replacement, even
// for a file that could be written in place: without the temporary file the old bytes could not
// be kept safe.

#include <functional>
#include <string>

// The steps of ReadProfileFile and ReplaceProfileFile, in order, as the test seam sees them.
enum class ProfileFileStep {
    ReadFile,        // ReadProfileFile: open and read the file
    ReadOld,         // ReplaceProfileFile: open and read the old content
    CreateTemporary, // create the temporary file beside the target
    SetPermissions,  // give it the old file's mode and owner
    WriteTemporary,  // write the new content
    SyncTemporary,   // flush it to disk
    CloseTemporary,  // close it
    Rename,          // rename it over the target
};

// The whole content of the file at `path`, following symbolic links. False, with `content`
// unchanged, when there is no such file, it is a folder or anything else that is not a regular
// file, or it cannot be read.
bool ReadProfileFile(const std::string& path, std::string& content);

// Replaces the content of the file at `path` (or of the file a symbolic link there leads to) by
// edit(old content); the old content is empty when the file does not exist yet. A new file gets
// mode 0666 less the process's umask. Returns false when the file could not be replaced; the
// old file is then untouched and no temporary file is left.
bool ReplaceProfileFile(const std::string& path, const std::function<std::string(const std::string&)>& edit);

// Whether this process's permissions let it store the file at `path` at all: the file (after
// symbolic links) may be written, or the folder holding the path may take a new file. Only
// permissions are looked at; ReplaceProfileFile may still refuse for other reasons.
bool MayStoreProfileFile(const std::string& path);

// Test seam: the hook is called before each step with the step and the file's path; returning
// false makes that step fail as a failed system call would. An empty hook removes it.
void SetProfileFileStepHookForTests(std::function<bool(ProfileFileStep, const std::string&)> hook);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFileStore.h"

#include "platform/FileDescriptor.h"
#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr int kReopenAttempts = 100;
// The temporary file is the owner's alone from the moment it exists; it gets its final mode only
// once it is complete, so nobody can open it meanwhile and keep reading what it will hold.
constexpr mode_t kTemporaryMode = 0600;
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any file the user creates
constexpr mode_t kFallbackUmask = 022;
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
// Bytes of the target's name kept in the temporary name: with the dots and the suffix the
// temporary name stays within the 255 bytes a Linux file name may have.
constexpr std::size_t kTemporaryNameKept = 200;
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kSuffixAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kTemporarySuffix = ".tmp";
// A temporary file untouched for this long belongs to no write in progress (one takes
// milliseconds): it was left by a process that died while writing.
constexpr auto kStaleAge = std::chrono::minutes(1);
// Links followed in a row before giving up, the kernel's own limit.
constexpr int kMaxLinkHops = 40;
// How long an instance waits for another to finish with the file: a write takes milliseconds,
// so only a program holding the lock on purpose makes it wait this long.
constexpr auto kLockWait = std::chrono::seconds(5);
constexpr auto kLockPollCeiling = std::chrono::milliseconds(20);

std::function<bool(ProfileFileStep, const std::string&)>& StepHook()
{
    static std::function<bool(ProfileFileStep, const std::string&)> hook;
    return hook;
}

bool StepAllowed(ProfileFileStep step, const std::string& path)
{
    if (StepHook() && !StepHook()(step, path)) {
        errno = EIO;
        return false;
    }
    return true;
}

// The folder holding `path`, "." for a bare file name.
std::string FolderOrCurrent(const std::string& path)
{
    const std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

// A NUL byte would make the system see a shorter path than the caller gave.
bool IsUsablePath(const std::string& path)
{
    return !path.empty() && path.back() != '/' && path.find('\0') == std::string::npos;
}

// The whole content of an open regular file, refused (EFBIG) beyond kMaxProfileFileSize bytes:
// the size is looked at before anything is read, and reading stops once the limit is passed, so
// a file that grows meanwhile costs no more.
bool ReadAll(int fd, const struct stat& status, std::string& content)
{
    if (status.st_size > static_cast<off_t>(kMaxProfileFileSize)) {
        errno = EFBIG;
        return false;
    }
    std::string data;
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            content = std::move(data);
            return true;
        }
        data.append(chunk, static_cast<std::size_t>(count));
        if (data.size() > kMaxProfileFileSize) {
            errno = EFBIG;
            return false;
        }
    }
}

// Writes all of `content` into the open file from its first byte on.
bool WriteAll(int fd, const std::string& content)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count =
            pwrite(fd, content.data() + written, content.size() - written, static_cast<off_t>(written));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Opens the entry `name` of `folder` with `flags` as a regular file, never following a link there
// (a link gives ELOOP). An invalid descriptor when missing, a link, no regular file or refused;
// `status` receives the file's status when it opened.
TFileDescriptor OpenRegularAt(int folder, const std::string& name, int flags, struct stat& status)
{
    // O_NONBLOCK keeps a named pipe at this path from stalling the open; it is refused below.
    TFileDescriptor fd(openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.valid()) {
        return fd;
    }
    if (fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        errno = EISDIR;
        return TFileDescriptor();
    }
    return fd;
}

// The last part of a path with its symbolic links resolved by hand: the folder that holds the
// final entry (an O_PATH descriptor) and the entry's name there, which may not exist.
struct TResolved {
    TFileDescriptor folder;
    std::string name;
    bool throughLink = false;
};

// The link rule: a link is followed only when it belongs to this process's user or to the owner
// of the folder holding it. The kernel's fs.protected_symlinks applies the same rule, but only in
// sticky folders that anyone may write, and only when it is switched on; here it holds in every
// folder, so another user's link in a folder that anyone may write (sticky or not) is never
// followed, whatever the kernel is set to.
bool MayFollowLink(int folder, const struct stat& link)
{
    struct stat holder { };
    return link.st_uid == geteuid() || (fstat(folder, &holder) == 0 && link.st_uid == holder.st_uid);
}

// The target of the link open as `link` (an O_PATH descriptor of the link itself), read from
// that descriptor, so it is the target of the very link whose owner was checked.
bool ReadLinkTarget(int link, std::string& target)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link, "", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        errno = length == 0 ? ENOENT : ENAMETOOLONG;
        return false;
    }
    buffer.resize(static_cast<std::size_t>(length));
    target = std::move(buffer);
    return true;
}

// The folder resolving starts from: the one the caller opened (a copy of its descriptor, as
// following links replaces it), or else the folder of the path, looked up now.
TFileDescriptor StartFolder(const TProfileFilePlace& file)
{
    if (file.folder) {
        return TFileDescriptor(fcntl(file.folder->get(), F_DUPFD_CLOEXEC, 0));
    }
    return TFileDescriptor(open(FolderOrCurrent(file.path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Opens the entry `name` of `folder` itself (an O_PATH descriptor, never following a link) into
// `entry` with its status. True when it is a symbolic link; false otherwise, with `entry` invalid
// when nothing could be opened (errno says why).
bool OpenLinkEntry(int folder, const std::string& name, TFileDescriptor& entry, struct stat& status)
{
    entry = TFileDescriptor(openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    return entry.valid() && fstat(entry.get(), &status) == 0 && S_ISLNK(status.st_mode);
}

// One step through the link `link` (status `status`) of `folder`, under the link rule: `folder`
// and `name` become the folder and name its target gives. False, with errno, when the link is
// refused (EACCES), its target names no file (EISDIR) or its folder cannot be opened.
bool StepThroughLink(TFileDescriptor& folder, std::string& name, const TFileDescriptor& link, const struct stat& status)
{
    std::string target;
    if (!MayFollowLink(folder.get(), status)) {
        errno = EACCES;
        return false;
    }
    if (!ReadLinkTarget(link.get(), target)) {
        return false;
    }
    name = NameOf(target);
    if (name.empty() || name == "." || name == "..") {
        errno = EISDIR;
        return false;
    }
    if (!FolderOf(target).empty()) {
        // Relative to the folder holding the link; an absolute target ignores that folder.
        folder = TFileDescriptor(openat(folder.get(), FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return folder.valid();
}

// Resolves the last part of `file` one link at a time under the link rule. The folders on the way
// to the path's folder are the kernel's to follow (none when the caller gave the folder open).
// False, with errno, when a link is refused (EACCES), the chain is too long (ELOOP), or a folder
// on the way cannot be opened.
bool ResolveLastPart(const TProfileFilePlace& file, TResolved& resolved)
{
    TFileDescriptor folder = StartFolder(file);
    std::string name = NameOf(file.path);
    for (int hop = 0; folder.valid(); ++hop) {
        TFileDescriptor entry;
        struct stat status { };
        if (!OpenLinkEntry(folder.get(), name, entry, status)) {
            // The entry itself, or nothing there yet: either is where the file lies.
            if (!entry.valid() && errno != ENOENT) {
                return false;
            }
            resolved.folder = std::move(folder);
            resolved.name = std::move(name);
            return true;
        }
        if (hop == kMaxLinkHops) {
            errno = ELOOP;
            return false;
        }
        if (!StepThroughLink(folder, name, entry, status)) {
            return false;
        }
        resolved.throughLink = true;
    }
    return false;
}

// Takes the advisory lock `operation` (LOCK_EX or LOCK_SH) on an open file, waiting for it at
// most kLockWait: every instance of the program takes it around reading, comparing and writing,
// so they take turns. Anyone who may read the file may hold it, so the wait is bounded.
bool LockFile(int fd, int operation)
{
    auto pause = std::chrono::milliseconds(1);
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (flock(fd, operation | LOCK_NB) == 0) {
            return true;
        }
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) {
            return true; // a file system without advisory locks: the file is used as before, unlocked
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = ETIMEDOUT;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLockPollCeiling);
    }
}

// True when the entry `name` of `folder` is still the open file `fd` (not replaced since).
bool StillThere(int folder, const std::string& name, int fd)
{
    struct stat there { };
    struct stat open { };
    return fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0
        && there.st_dev == open.st_dev && there.st_ino == open.st_ino;
}

// Opens the regular file at `file` with `flags` under the link rule, locked with `lockOperation`
// and still the file at that name once locked. Reports through `resolved` where it lies. An
// invalid descriptor (errno ENOENT) when nothing is there; ESTALE when another program
// replaced the entry meanwhile and the caller should try again.
TFileDescriptor OpenLocked(const TProfileFilePlace& file, int flags, int lockOperation, TResolved& resolved,
                           struct stat& status)
{
    resolved = TResolved();
    if (!ResolveLastPart(file, resolved)) {
        return TFileDescriptor();
    }
    TFileDescriptor fd = OpenRegularAt(resolved.folder.get(), resolved.name, flags, status);
    if (!fd.valid()) {
        if (errno == ELOOP) {
            errno = ESTALE; // a link appeared since the name was resolved
        }
        return fd;
    }
    if (!LockFile(fd.get(), lockOperation)) {
        return TFileDescriptor();
    }
    // The file may have been replaced while this one waited for the lock: the content to keep
    // is then the replacement's.
    if (!StillThere(resolved.folder.get(), resolved.name, fd.get()) || fstat(fd.get(), &status) != 0) {
        errno = ESTALE;
        return TFileDescriptor();
    }
    return fd;
}

// OpenLocked, again while other programs replace the file just opened.
TFileDescriptor OpenLockedRetrying(const TProfileFilePlace& file, int flags, int lockOperation, TResolved& resolved,
                                   struct stat& status)
{
    for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
        TFileDescriptor fd = OpenLocked(file, flags, lockOperation, resolved, status);
        if (fd.valid() || errno != ESTALE) {
            return fd;
        }
    }
    return TFileDescriptor();
}

// The file a replacement goes to, locked and open for reading and writing when it exists, and
// its folder, in which the temporary file is made and renamed.
struct TTarget {
    TFileDescriptor file;   // invalid when there is no file yet
    struct stat status { }; // of `file`
    TFileDescriptor folder; // O_PATH descriptor of the folder holding it
    std::string name;
};

// Opens the file at `file` for a replacement, under the link rule. A missing file that is no
// link is replaced by a new one in the folder it is named in; a link to a file not yet there is
// refused, as no new file is ever made through a link. False when the file may not be written,
// is no regular file, or a link on the way is refused.
bool OpenTarget(const TProfileFilePlace& file, TTarget& target)
{
    TResolved resolved;
    target.file = OpenLockedRetrying(file, O_RDWR, LOCK_EX, resolved, target.status);
    if (!target.file.valid() && (errno != ENOENT || !resolved.folder.valid() || resolved.throughLink)) {
        return false;
    }
    target.folder = std::move(resolved.folder);
    target.name = std::move(resolved.name);
    return true;
}

// The existing file's content, or empty for a file not yet there. False when it is larger than
// kMaxProfileFileSize or cannot be read.
bool ReadOldContent(TTarget& target, std::string& content)
{
    if (!target.file.valid()) {
        return true;
    }
    return ReadAll(target.file.get(), target.status, content);
}

// The process's umask, without changing it even for a moment (other threads may create files):
// the kernel reports it in /proc/self/status as a line "Umask:\t0022".
mode_t CurrentUmask()
{
    struct stat ignored { };
    TFileDescriptor fd = OpenRegularAt(AT_FDCWD, "/proc/self/status", O_RDONLY, ignored);
    std::string status;
    if (!fd.valid() || !ReadAll(fd.get(), ignored, status)) {
        return kFallbackUmask;
    }
    const std::size_t line = status.find("\nUmask:");
    unsigned mask = 0;
    if (line == std::string::npos || std::sscanf(status.c_str() + line, "\nUmask: %o", &mask) != 1) {
        return kFallbackUmask;
    }
    return static_cast<mode_t>(mask);
}

std::string RandomSuffix()
{
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<unsigned long>(getpid())};
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
    std::string suffix(kSuffixLength, '0');
    for (char& c : suffix) {
        c = kSuffixAlphabet[pick(generator)];
    }
    return suffix;
}

// The temporary names of the file `name`: ".<name>.<8 letters or digits>.tmp", the name cut to
// kTemporaryNameKept bytes.
std::string TemporaryPrefix(const std::string& name)
{
    return "." + name.substr(0, kTemporaryNameKept) + ".";
}

bool IsTemporaryName(const std::string& entry, const std::string& prefix)
{
    if (entry.size() != prefix.size() + kSuffixLength + kTemporarySuffix.size()
        || entry.compare(0, prefix.size(), prefix) != 0
        || entry.compare(prefix.size() + kSuffixLength, std::string::npos, kTemporarySuffix) != 0) {
        return false;
    }
    const std::string_view suffix = std::string_view(entry).substr(prefix.size(), kSuffixLength);
    return suffix.find_first_not_of(kSuffixAlphabet) == std::string_view::npos;
}

// Removes what earlier runs left of their temporary files for this target (a process killed
// while writing leaves one behind): entries of the folder with the target's temporary names that
// are regular files of this user, untouched for more than kStaleAge. A write in progress
// touches its file within milliseconds, so it is never one of them. Best effort.
void RemoveStaleTemporaries(const TTarget& target)
{
    TFileDescriptor listing(openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* folder = listing.valid() ? fdopendir(listing.get()) : nullptr;
    if (folder == nullptr) {
        return;
    }
    (void)listing.Release(); // closedir closes it
    const std::string prefix = TemporaryPrefix(target.name);
    const auto staleBefore = std::chrono::system_clock::now() - kStaleAge;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat status { };
        if (!IsTemporaryName(name, prefix) || fstatat(dirfd(folder), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(status.st_mode) || status.st_uid != geteuid()
            || std::chrono::system_clock::from_time_t(status.st_mtime) >= staleBefore) {
            continue;
        }
        unlinkat(dirfd(folder), name.c_str(), 0);
    }
    closedir(folder);
}

// A new, empty, hidden file beside the target, mode 0600, created with O_EXCL so no other file
// is reused.
TFileDescriptor CreateTemporary(const TTarget& target, std::string& temporaryName)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporaryName = TemporaryPrefix(target.name) + RandomSuffix() + std::string(kTemporarySuffix);
        TFileDescriptor fd(openat(target.folder.get(), temporaryName.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kTemporaryMode));
        if (fd.valid() || errno != EEXIST) {
            return fd;
        }
    }
    return TFileDescriptor();
}

// The old file's mode, and its owner and group too when the process may set them (as root may);
// a new file's mode is 0666 less the umask.
bool SetFinalPermissions(int fd, const TTarget& target)
{
    const bool replacing = target.file.valid();
    const mode_t mode = replacing ? (target.status.st_mode & 07777) : (kNewFileMode & ~CurrentUmask());
    if (replacing) {
        struct stat now { };
        if (fstat(fd, &now) == 0 && (now.st_uid != target.status.st_uid || now.st_gid != target.status.st_gid)) {
            // Only a privileged process can give a file away; anyone else keeps their own file.
            // chown clears set-id bits, so the mode is set after it.
            (void)!fchown(fd, target.status.st_uid, target.status.st_gid);
        }
    }
    return fchmod(fd, mode) == 0;
}

// The steps of ReplaceProfileFile from WriteTemporary to CloseTemporary on an open temporary
// file; false at the first that fails.
// The new content is flushed to disk before the rename only when the rename replaces content: a
// crash between an unflushed rename and the disk catching up could otherwise leave an empty or
// partial file where the old content was. Where there was none, such a crash costs only the new
// content, as a crash just before the write would have.
bool FillTemporary(TFileDescriptor& fd, const TTarget& target, const std::string& path, const std::string& content,
                   bool replacesContent)
{
    if (!StepAllowed(ProfileFileStep::WriteTemporary, path) || !WriteAll(fd.get(), content)) {
        return false;
    }
    if (replacesContent && (!StepAllowed(ProfileFileStep::SyncTemporary, path) || fsync(fd.get()) != 0)) {
        return false;
    }
    if (!StepAllowed(ProfileFileStep::SetPermissions, path) || !SetFinalPermissions(fd.get(), target)) {
        return false;
    }
    const bool closeAllowed = StepAllowed(ProfileFileStep::CloseTemporary, path);
    return fd.Close() && closeAllowed;
}

// The second-name rule of writing in place: a file with more than one name is edited only when
// this user owns both the file and the folder holding the name written to. Anyone who may add
// names to a folder can otherwise make the file there a second name of a file of this user's
// (where fs.protected_hardlinks is off) and have it edited; a replacement through a temporary
// file is safe from this, as the rename gives the name a new file and leaves the other name's
// file alone.
bool MayEditInPlace(const TTarget& target)
{
    if (target.status.st_nlink <= 1) {
        return true;
    }
    struct stat folder { };
    return target.status.st_uid == geteuid() && fstat(target.folder.get(), &folder) == 0 && folder.st_uid == geteuid();
}

// Reserves the blocks that content of `size` bytes needs, without changing the file's size, so
// that writing it cannot run out of space halfway. A file system that cannot reserve space
// (EOPNOTSUPP) is written without; a failure then is undone by RestoreInPlace.
bool ReserveSpace(int fd, std::size_t oldSize, std::size_t size)
{
    if (size <= oldSize || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) {
        return true;
    }
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

// Cuts the file to `size` bytes unless it has that size already.
bool CutTo(int fd, std::size_t size)
{
    struct stat status { };
    if (fstat(fd, &status) == 0 && status.st_size == static_cast<off_t>(size)) {
        return true;
    }
    return ftruncate(fd, static_cast<off_t>(size)) == 0;
}

// Puts the old content back after a failure in the middle of writing in place, best effort: the
// old bytes fit where they were, so this needs no new space.
void RestoreInPlace(int fd, const std::string& oldContent)
{
    const int savedErrno = errno;
    if (WriteAll(fd, oldContent) && CutTo(fd, oldContent.size())) {
        (void)fsync(fd);
    }
    errno = savedErrno;
}

// The fallback where the folder takes no new file but the file itself may be written: the new
// content from the start, the rest cut off, and flushed to disk, its space reserved first. A
// failure before the first byte leaves the file untouched; one after it writes the old content
// back before it is reported.
bool WriteInPlace(const TTarget& target, const std::string& path, const std::string& oldContent,
                  const std::string& content)
{
    const int fd = target.file.get();
    if (!MayEditInPlace(target)) {
        errno = EPERM;
        return false;
    }
    if (!StepAllowed(ProfileFileStep::WriteInPlace, path) || !ReserveSpace(fd, oldContent.size(), content.size())) {
        return false;
    }
    if (WriteAll(fd, content) && CutTo(fd, content.size()) && StepAllowed(ProfileFileStep::SyncInPlace, path)
        && fsync(fd) == 0) {
        return true;
    }
    RestoreInPlace(fd, oldContent);
    return false;
}

// A folder that refuses new files for want of permission; other failures (a full disk) are no
// reason to give up the safe replacement.
bool FolderIsShut(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The reasons a read finds no file to read: nothing there, a refused link or permission, no
// regular file, or one too large to be read at all. Anything else (a lock held too long, an I/O
// error) means a file is there whose content could not be known.
bool IsNoFileError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case EACCES:
    case EPERM:
    case EISDIR:
    case EFBIG:
    case ENAMETOOLONG:
        return true;
    default:
        return false;
    }
}

} // namespace

TProfileFileRead ReadProfileFileSaying(const TProfileFilePlace& file, std::string& content)
{
    if (!IsUsablePath(file.path)) {
        return TProfileFileRead::NoFile;
    }
    if (!StepAllowed(ProfileFileStep::ReadFile, file.path)) {
        return TProfileFileRead::Unreadable;
    }
    TResolved resolved;
    struct stat status { };
    TFileDescriptor fd = OpenLockedRetrying(file, O_RDONLY, LOCK_SH, resolved, status);
    if (fd.valid() && ReadAll(fd.get(), status, content)) {
        return TProfileFileRead::Read;
    }
    return IsNoFileError(errno) ? TProfileFileRead::NoFile : TProfileFileRead::Unreadable;
}

bool ReadProfileFile(const TProfileFilePlace& file, std::string& content)
{
    return ReadProfileFileSaying(file, content) == TProfileFileRead::Read;
}

bool ProfileFileExists(const TProfileFilePlace& file)
{
    if (!file.folder) {
        return FileExists(file.path);
    }
    struct stat status { };
    return IsUsablePath(file.path) && fstatat(file.folder->get(), NameOf(file.path).c_str(), &status, 0) == 0
        && !S_ISDIR(status.st_mode);
}

bool ReplaceProfileFile(const TProfileFilePlace& file, const std::function<std::string(const std::string&)>& edit)
{
    const std::string& path = file.path;
    // ReadOld: the file the content goes to, found under the link rule and locked against
    // the other instances until it is replaced, and its old content, which the edit keeps.
    if (!IsUsablePath(path) || !StepAllowed(ProfileFileStep::ReadOld, path)) {
        return false;
    }
    TTarget target;
    std::string oldContent;
    if (!OpenTarget(file, target) || !ReadOldContent(target, oldContent)) {
        return false;
    }
    RemoveStaleTemporaries(target);
    const std::string newContent = edit(oldContent);
    // Content already on disk byte for byte needs no new copy: the file is left as it is, which
    // spares the two flushes that make a replacement durable (most runs end with the setting
    // they started with).
    if (target.file.valid() && newContent == oldContent) {
        return true;
    }

    // CreateTemporary to CloseTemporary: a temporary file, the owner's alone, with the new
    // content on disk and then the old file's permissions.
    if (!StepAllowed(ProfileFileStep::CreateTemporary, path)) {
        return false;
    }
    std::string temporaryName;
    TFileDescriptor fd = CreateTemporary(target, temporaryName);
    if (!fd.valid()) {
        const bool inPlace = FolderIsShut(errno) && target.file.valid();
        return inPlace && WriteInPlace(target, path, oldContent, newContent);
    }
    // Rename: the rename replaces the old file in one move.
    const bool replacesContent = !oldContent.empty();
    if (!FillTemporary(fd, target, path, newContent, replacesContent) || !StepAllowed(ProfileFileStep::Rename, path)
        || renameat(target.folder.get(), temporaryName.c_str(), target.folder.get(), target.name.c_str()) != 0) {
        const int savedErrno = errno;
        unlinkat(target.folder.get(), temporaryName.c_str(), 0);
        errno = savedErrno;
        return false;
    }
    // Makes the rename itself durable, so that after a crash the file holds the new content and
    // not the old. Best effort: the new content is already in place. A first file needs no such
    // flush, as losing it loses nothing the file held before.
    if (replacesContent && StepAllowed(ProfileFileStep::SyncFolder, path)) {
        const TFileDescriptor folder(openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid()) {
            fsync(folder.get());
        }
    }
    return true;
}

bool MayStoreProfileFile(const std::string& path)
{
    if (!IsUsablePath(path)) {
        return false;
    }
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    return faccessat(AT_FDCWD, FolderOrCurrent(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void SetProfileFileStepHookForTests(std::function<bool(ProfileFileStep, const std::string&)> hook)
{
    StepHook() = std::move(hook);
}

#include "platform/ProfileFileStore.h"

#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr int kReopenAttempts = 100;
// The temporary file is the owner's alone from the moment it exists; it gets its final mode only
// once it is complete, so nobody can open it meanwhile and keep reading what it will hold.
constexpr mode_t kTemporaryMode = 0600;
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any file the user creates
constexpr mode_t kFallbackUmask = 022;
constexpr std::size_t kReadChunk = 64 * 1024;
// Bytes of the target's name kept in the temporary name: with the dots and the suffix the
// temporary name stays within the 255 bytes a Linux file name may have.
constexpr std::size_t kTemporaryNameKept = 200;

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

// Closes the descriptor when it goes out of scope, unless released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) { }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0) {
                close(fd_);
            }
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the kernel accepted the close (deferred write errors).
    bool Close()
    {
        const int fd = std::exchange(fd_, -1);
        return close(fd) == 0;
    }

private:
    int fd_;
};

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

bool WriteAll(int fd, const std::string& content)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = write(fd, content.data() + written, content.size() - written);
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

// Opens a regular file with `flags`, the kernel following symbolic links by its own rules (so a
// link it would refuse to follow, such as another user's link in a sticky world-writable
// folder, is refused here too). An invalid descriptor when missing, not regular or refused;
// `status` receives the file's status when it opened.
FileDescriptor OpenRegularFile(const std::string& path, int flags, struct stat& status)
{
    // O_NONBLOCK keeps a named pipe at this path from stalling the open; it is refused below.
    FileDescriptor fd(open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        return fd;
    }
    if (fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        errno = EISDIR;
        return FileDescriptor();
    }
    return fd;
}

// The file a replacement goes to: open for reading and writing when it exists, and its folder,
// in which the temporary file is made and renamed.
struct TTarget {
    FileDescriptor file;    // invalid when there is no file yet
    struct stat status { }; // of `file`
    bool created = false;   // made just now, through a link to a file not yet there
    FileDescriptor folder;
    std::string name;
};

// Where an open file lies, from the kernel's own record of it. False when nothing lies there any
// more (the file was removed meanwhile and the record reads "<path> (deleted)"). Another
// program may have replaced the file there since it was opened; the rename then replaces that
// version, as it would have a moment later.
bool LocateOpenFile(TTarget& target)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", target.file.get());
    std::string path(4096, '\0');
    const ssize_t length = readlink(link, path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return false;
    }
    path.resize(static_cast<std::size_t>(length));
    target.folder = FileDescriptor(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    target.name = NameOf(path);
    struct stat there { };
    if (!target.folder.valid()) {
        return false;
    }
    if (fstatat(target.folder.get(), target.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        errno = ESTALE;
        return false;
    }
    return true;
}

// Opens the file at `path` for a replacement. The kernel follows any symbolic links, so their
// rules hold; a link to a file not yet there makes that file (empty) the same way. A missing
// file that is no link is replaced by a new one in the folder of `path`. False when the file
// may not be written, is no regular file, or cannot be located.
bool OpenTargetOnce(const std::string& path, TTarget& target)
{
    target.file = OpenRegularFile(path, O_RDWR, target.status);
    if (!target.file.valid() && errno == ENOENT) {
        struct stat entry { };
        if (lstat(path.c_str(), &entry) != 0) {
            if (errno != ENOENT) {
                return false;
            }
            target.folder = FileDescriptor(open(FolderOrCurrent(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            target.name = NameOf(path);
            return target.folder.valid();
        }
        if (!S_ISLNK(entry.st_mode)) {
            return false; // made since the open
        }
        target.file = FileDescriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, kTemporaryMode));
        if (!target.file.valid() || fstat(target.file.get(), &target.status) != 0 || !S_ISREG(target.status.st_mode)) {
            return false;
        }
        target.created = target.status.st_size == 0;
    }
    return target.file.valid() && LocateOpenFile(target);
}

// OpenTargetOnce, again while another program's replacement removes the file just opened.
bool OpenTarget(const std::string& path, TTarget& target)
{
    for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
        target = TTarget();
        if (OpenTargetOnce(path, target)) {
            return true;
        }
        if (errno != ESTALE) {
            return false;
        }
    }
    return false;
}

// The existing file's content, or empty for a file not yet there. False when it is larger than
// kMaxProfileFileSize or cannot be read.
bool ReadOldContent(TTarget& target, std::string& content)
{
    if (!target.file.valid() || target.created) {
        return true;
    }
    return ReadAll(target.file.get(), target.status, content);
}

// The process's umask, without changing it even for a moment (other threads may create files):
// the kernel reports it in /proc/self/status as a line "Umask:\t0022".
mode_t CurrentUmask()
{
    struct stat ignored { };
    FileDescriptor fd = OpenRegularFile("/proc/self/status", O_RDONLY, ignored);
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
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(8, '0');
    for (char& c : suffix) {
        c = kAlphabet[pick(generator)];
    }
    return suffix;
}

// A new, empty, hidden file beside the target, mode 0600, created with O_EXCL so no other file
// is reused.
FileDescriptor CreateTemporary(const TTarget& target, std::string& temporaryName)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporaryName = "." + target.name.substr(0, kTemporaryNameKept) + "." + RandomSuffix() + ".tmp";
        FileDescriptor fd(openat(target.folder.get(), temporaryName.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kTemporaryMode));
        if (fd.valid() || errno != EEXIST) {
            return fd;
        }
    }
    return FileDescriptor();
}

// The old file's mode, and its owner and group too when the process may set them (as root may);
// a new file's mode is 0666 less the umask.
bool SetFinalPermissions(int fd, const TTarget& target)
{
    const bool replacing = target.file.valid() && !target.created;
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

// Steps 3 to 7 of ReplaceProfileFile on an open temporary file; false at the first that fails.
// The new content is flushed to disk before the rename only when the rename replaces content: a
// crash between an unflushed rename and the disk catching up could otherwise leave an empty or
// partial file where the old content was. Where there was none, such a crash costs only the new
// content, as a crash just before the write would have.
bool FillTemporary(FileDescriptor& fd, const TTarget& target, const std::string& path, const std::string& content,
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

// The fallback where the folder takes no new file but the file itself may be written: the whole
// new content in one write from the start, the rest cut off, and flushed to disk.
bool WriteInPlace(const TTarget& target, const std::string& path, const std::string& content)
{
    if (!StepAllowed(ProfileFileStep::WriteInPlace, path)) {
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count =
            pwrite(target.file.get(), content.data() + written, content.size() - written, static_cast<off_t>(written));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    if (ftruncate(target.file.get(), static_cast<off_t>(content.size())) != 0) {
        return false;
    }
    return StepAllowed(ProfileFileStep::SyncInPlace, path) && fsync(target.file.get()) == 0;
}

// A folder that refuses new files for want of permission; other failures (a full disk) are no
// reason to give up the safe replacement.
bool FolderIsShut(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

bool ReadProfileFile(const std::string& path, std::string& content)
{
    if (!IsUsablePath(path) || !StepAllowed(ProfileFileStep::ReadFile, path)) {
        return false;
    }
    struct stat status { };
    FileDescriptor fd = OpenRegularFile(path, O_RDONLY, status);
    return fd.valid() && ReadAll(fd.get(), status, content);
}

bool ReplaceProfileFile(const std::string& path, const std::function<std::string(const std::string&)>& edit)
{
    // Steps 1 and 2: the file the content goes to, opened by the kernel's rules, and its old
    // content, which the edit keeps.
    if (!IsUsablePath(path) || !StepAllowed(ProfileFileStep::ReadOld, path)) {
        return false;
    }
    TTarget target;
    std::string oldContent;
    const bool opened = OpenTarget(path, target);
    const auto removeCreated = [&] {
        if (target.created) {
            unlinkat(target.folder.get(), target.name.c_str(), 0);
        }
    };
    if (!opened || !ReadOldContent(target, oldContent)) {
        removeCreated();
        return false;
    }
    const std::string newContent = edit(oldContent);
    // Content already on disk byte for byte needs no new copy: the file is left as it is, which
    // spares the two flushes that make a replacement durable (most runs end with the setting
    // they started with).
    if (target.file.valid() && !target.created && newContent == oldContent) {
        return true;
    }

    // Steps 3 to 7: a temporary file, the owner's alone, with the new content on disk and then
    // the old file's permissions.
    if (!StepAllowed(ProfileFileStep::CreateTemporary, path)) {
        removeCreated();
        return false;
    }
    std::string temporaryName;
    FileDescriptor fd = CreateTemporary(target, temporaryName);
    if (!fd.valid()) {
        const bool inPlace = FolderIsShut(errno) && target.file.valid() && !target.created;
        removeCreated();
        return inPlace && WriteInPlace(target, path, newContent);
    }
    // Step 8: the rename replaces the old file in one move.
    const bool replacesContent = !oldContent.empty();
    if (!FillTemporary(fd, target, path, newContent, replacesContent) || !StepAllowed(ProfileFileStep::Rename, path)
        || renameat(target.folder.get(), temporaryName.c_str(), target.folder.get(), target.name.c_str()) != 0) {
        const int savedErrno = errno;
        unlinkat(target.folder.get(), temporaryName.c_str(), 0);
        removeCreated();
        errno = savedErrno;
        return false;
    }
    // Makes the rename itself durable, so that after a crash the file holds the new content and
    // not the old. Best effort: the new content is already in place. A first file needs no such
    // flush, as losing it loses nothing the file held before.
    if (replacesContent && StepAllowed(ProfileFileStep::SyncFolder, path)) {
        fsync(target.folder.get());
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

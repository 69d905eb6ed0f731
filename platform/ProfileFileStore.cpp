#include "platform/ProfileFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <utility>

namespace {

// The kernel's own limit on symbolic links followed in one lookup.
constexpr int kMaxSymbolicLinks = 40;
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any file the user creates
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
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the kernel accepted the close (deferred write errors).
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

// A NUL byte would make the system see a shorter path than the caller gave.
bool IsUsablePath(const std::string& path)
{
    return !path.empty() && path.back() != '/' && path.find('\0') == std::string::npos;
}

// The folder part of a path including its final '/', or empty for a name in the current folder.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    return path.substr(FolderOf(path).size());
}

// The path of the file that `path` leads to after its symbolic links, which need not exist yet
// (a dangling link is written through to the file it names). Nullopt when it cannot be worked out.
std::optional<std::string> ResolveLinks(std::string path)
{
    for (int hops = 0; hops <= kMaxSymbolicLinks; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return std::nullopt; // changed while we looked
        }
        target.resize(static_cast<std::size_t>(length));
        path = !target.empty() && target.front() == '/' ? target : FolderOf(path) + target;
        if (!IsUsablePath(path)) {
            return std::nullopt;
        }
    }
    errno = ELOOP;
    return std::nullopt;
}

bool ReadAll(int fd, std::string& content)
{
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

// Opens a regular file for reading; an invalid descriptor when missing, not regular or unreadable.
// `status` receives the file's status when it opened.
FileDescriptor OpenRegularFile(const std::string& path, struct stat& status)
{
    // O_NONBLOCK keeps a named pipe at this path from stalling the open; it is refused below.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        return fd;
    }
    if (fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        errno = EISDIR;
        return FileDescriptor(-1);
    }
    return fd;
}

// The existing file's content and status, or content empty and no status for a file not yet
// there. False when the target exists but cannot be read, is no regular file, or may not be
// written.
bool ReadOldContent(const std::string& target, std::string& content, std::optional<struct stat>& oldStatus)
{
    if (!StepAllowed(ProfileFileStep::ReadOld, target)) {
        return false;
    }
    struct stat status {};
    FileDescriptor fd = OpenRegularFile(target, status);
    if (!fd.valid()) {
        if (errno == ENOENT) {
            struct stat any {};
            // ENOENT from the open may still hide a dangling entry made since ResolveLinks.
            return lstat(target.c_str(), &any) != 0 && errno == ENOENT;
        }
        return false;
    }
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 || !ReadAll(fd.get(), content)) {
        return false;
    }
    oldStatus = status;
    return true;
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

// A new, empty, hidden file beside the target, created with O_EXCL so no other file is reused.
FileDescriptor CreateTemporary(const std::string& target, std::string& temporaryPath)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporaryPath =
            FolderOf(target) + "." + NameOf(target).substr(0, kTemporaryNameKept) + "." + RandomSuffix() + ".tmp";
        FileDescriptor fd(open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                               kNewFileMode));
        if (fd.valid() || errno != EEXIST) {
            return fd;
        }
    }
    return FileDescriptor(-1);
}

// The old file's mode; its owner and group too when the process may set them (as root may).
bool CopyPermissions(int fd, const std::optional<struct stat>& oldStatus)
{
    if (!oldStatus) {
        return true;
    }
    if (fchmod(fd, oldStatus->st_mode & 07777) != 0) {
        return false;
    }
    struct stat now {};
    if (fstat(fd, &now) == 0 && (now.st_uid != oldStatus->st_uid || now.st_gid != oldStatus->st_gid)) {
        // Only a privileged process can give a file away; anyone else keeps their own file.
        if (fchown(fd, oldStatus->st_uid, oldStatus->st_gid) == 0) {
            // chown clears set-id bits, so set the mode again.
            return fchmod(fd, oldStatus->st_mode & 07777) == 0;
        }
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new content is already in place.
void SyncFolder(const std::string& target)
{
    const std::string folder = FolderOf(target).empty() ? std::string(".") : FolderOf(target);
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        fsync(fd.get());
    }
}

// Steps 3 to 7 of ReplaceProfileFile on an open temporary file; false at the first that fails.
bool FillTemporary(FileDescriptor& fd, const std::string& target, const std::string& content,
                   const std::optional<struct stat>& oldStatus)
{
    if (!StepAllowed(ProfileFileStep::SetPermissions, target) || !CopyPermissions(fd.get(), oldStatus)) {
        return false;
    }
    if (!StepAllowed(ProfileFileStep::WriteTemporary, target) || !WriteAll(fd.get(), content)) {
        return false;
    }
    if (!StepAllowed(ProfileFileStep::SyncTemporary, target) || fsync(fd.get()) != 0) {
        return false;
    }
    const bool closeAllowed = StepAllowed(ProfileFileStep::CloseTemporary, target);
    return fd.Close() && closeAllowed;
}

} // namespace

bool ReadProfileFile(const std::string& path, std::string& content)
{
    if (!IsUsablePath(path) || !StepAllowed(ProfileFileStep::ReadFile, path)) {
        return false;
    }
    struct stat status {};
    FileDescriptor fd = OpenRegularFile(path, status);
    return fd.valid() && ReadAll(fd.get(), content);
}

bool ReplaceProfileFile(const std::string& path, const std::function<std::string(const std::string&)>& edit)
{
    // Step 1: the file the content goes to, after symbolic links.
    if (!IsUsablePath(path)) {
        return false;
    }
    const std::optional<std::string> target = ResolveLinks(path);
    if (!target) {
        return false;
    }

    // Step 2: the old content, which the edit keeps.
    std::string oldContent;
    std::optional<struct stat> oldStatus;
    if (!ReadOldContent(*target, oldContent, oldStatus)) {
        return false;
    }
    const std::string newContent = edit(oldContent);

    // Steps 3 to 7: a temporary file with the old permissions and the new content, on disk.
    std::string temporaryPath;
    if (!StepAllowed(ProfileFileStep::CreateTemporary, *target)) {
        return false;
    }
    FileDescriptor fd = CreateTemporary(*target, temporaryPath);
    if (!fd.valid()) {
        return false;
    }
    // Step 8: the rename replaces the old file in one move.
    if (!FillTemporary(fd, *target, newContent, oldStatus) || !StepAllowed(ProfileFileStep::Rename, *target) ||
        rename(temporaryPath.c_str(), target->c_str()) != 0) {
        const int savedErrno = errno;
        unlink(temporaryPath.c_str());
        errno = savedErrno;
        return false;
    }
    SyncFolder(*target);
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
    const std::string folder = FolderOf(path).empty() ? std::string(".") : FolderOf(path);
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void SetProfileFileStepHookForTests(std::function<bool(ProfileFileStep, const std::string&)> hook)
{
    StepHook() = std::move(hook);
}

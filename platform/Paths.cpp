// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Paths.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSelfExeLink = "/proc/self/exe";
constexpr std::string_view kExtensionDelimiters = "./\\:";
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOthersMask = 077;       // the group's and everyone else's permissions
constexpr mode_t kWritableByOthers = 022; // the group's and everyone else's write permission
constexpr uid_t kNoUser = static_cast<uid_t>(-1);

std::string& ExeNameOverride()
{
    static std::string path;
    return path;
}

// readlink does not say whether the answer was cut short, so grow the buffer until it fits.
std::string ReadSelfExeLink()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink(kSelfExeLink, buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

const std::string& ExeNameAtStart()
{
    static const std::string path = ReadSelfExeLink();
    return path;
}

// Reads the link while the program starts, before anything could replace the executable.
[[maybe_unused]] const bool kExeNameFixed = !ExeNameAtStart().empty();

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// The names of the folders of `path` from the root down, without empty parts and ".".
std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> names;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start && path.compare(start, end - start, ".") != 0) {
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// Where the home folder is among the folders `names`, when `names` lies inside `home`; the
// folders above it go unchecked.
std::optional<std::size_t> HomeIndex(const std::vector<std::string>& names, const std::string& home)
{
    const std::vector<std::string> homeNames = PathParts(home);
    const bool inside = IsAbsolute(home.c_str()) && !homeNames.empty() && homeNames.size() < names.size()
        && std::equal(homeNames.begin(), homeNames.end(), names.begin())
        && std::find(names.begin(), names.end(), "..") == names.end();
    return inside ? std::optional<std::size_t>(homeNames.size() - 1) : std::nullopt;
}

enum class TWalkMode {
    Prepare, // create what is missing and make the last folder private
    Open,    // only open and look
};

// The walk from the root down to the private folder, one descriptor at a time.
struct TFolderWalk {
    TWalkMode mode = TWalkMode::Open;
    std::vector<std::string> names;  // the folders from the root down
    std::optional<std::size_t> home; // which of them is the home folder, when one is
    uid_t homeOwner = kNoUser;       // run as root: the home folder's owner, who counts as the user
    TFileDescriptor parent;          // the folder reached so far
    std::string reached;             // and its path, for messages
};

// Whether `owner` counts as this user: this user, or, for root, the home folder's owner.
bool IsTheUser(uid_t owner, const TFolderWalk& walk)
{
    return owner == geteuid() || (geteuid() == 0 && owner == walk.homeOwner);
}

// The check of a folder between the home folder and the private one: owned by the user or root
// and writable by nobody else. Sets the reason in `opened` when it fails.
bool IsSafeOnTheWay(const struct stat& status, const TFolderWalk& walk, TOpenedFolder& opened)
{
    if (status.st_uid != 0 && !IsTheUser(status.st_uid, walk)) {
        opened.why = "belongs to another user";
    } else if ((status.st_mode & kWritableByOthers) != 0) {
        opened.why = "may be written by others";
    } else {
        return true;
    }
    opened.state = TPrivateFolder::Exposed;
    opened.exposedFolder = walk.reached;
    return false;
}

// Creates the folder `name` in the walk's parent, mode 0700, unless root would create it in
// another user's folder. True when it is there now (made by this call or by another program).
bool CreateFolder(const TFolderWalk& walk, const char* name)
{
    struct stat holder { };
    if (fstat(walk.parent.get(), &holder) != 0 || (geteuid() == 0 && holder.st_uid != 0)) {
        return false;
    }
    return mkdirat(walk.parent.get(), name, kPrivateFolderMode) == 0 || errno == EEXIST;
}

// Opens the folder `index` of the walk below its parent (not following a link when it is the last
// one), creating it when missing in Prepare mode. A folder made here must be a real folder of
// this user's. Sets `made` and `status`; NotCreated or Refused when it cannot be used.
std::optional<TPrivateFolder> OpenStep(TFolderWalk& walk, std::size_t index, TFileDescriptor& entry,
                                       struct stat& status, bool& made)
{
    const bool last = index + 1 == walk.names.size();
    const char* name = walk.names[index].c_str();
    entry = TFileDescriptor(openat(walk.parent.get(), name, O_PATH | O_CLOEXEC | (last ? O_NOFOLLOW : O_DIRECTORY)));
    made = !entry.valid() && errno == ENOENT && walk.mode == TWalkMode::Prepare;
    if (made) {
        if (!CreateFolder(walk, name)) {
            return TPrivateFolder::NotCreated;
        }
        entry = TFileDescriptor(openat(walk.parent.get(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!entry.valid()) {
        return last && errno == ELOOP ? TPrivateFolder::Refused : TPrivateFolder::NotCreated;
    }
    if (fstat(entry.get(), &status) != 0) {
        return TPrivateFolder::NotCreated;
    }
    if (made && (!S_ISDIR(status.st_mode) || status.st_uid != geteuid())) {
        return TPrivateFolder::Refused;
    }
    walk.reached += "/" + walk.names[index];
    return std::nullopt;
}

// The last folder, open as `entry`: a real folder of the user's. Prepare mode makes it 0700 when
// others may use it.
TPrivateFolder CheckLastFolder(const TFolderWalk& walk, const TFileDescriptor& entry, const struct stat& status)
{
    const bool owned = walk.mode == TWalkMode::Prepare ? status.st_uid == geteuid() : IsTheUser(status.st_uid, walk);
    if (!S_ISDIR(status.st_mode) || !owned) {
        return TPrivateFolder::Refused;
    }
    if (walk.mode == TWalkMode::Open || (status.st_mode & kOthersMask) == 0) {
        return TPrivateFolder::Ready;
    }
    // An O_PATH descriptor takes no fchmod; its /proc entry leads to the very folder.
    const std::string self = "/proc/self/fd/" + std::to_string(entry.get());
    return chmod(self.c_str(), kPrivateFolderMode) == 0 ? TPrivateFolder::MadePrivate : TPrivateFolder::Refused;
}

// PreparePrivateFolder and OpenPrivateFolder: from the root down, each folder opened from the one
// above, the folders from the home folder on checked, the last one checked and handed back open.
TOpenedFolder WalkToPrivateFolder(const std::string& folder, const std::string& home, TWalkMode mode)
{
    TOpenedFolder opened;
    TFolderWalk walk;
    walk.mode = mode;
    walk.names = PathParts(folder);
    walk.home = HomeIndex(walk.names, home);
    walk.parent = TFileDescriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!IsAbsolute(folder.c_str()) || folder.find('\0') != std::string::npos || walk.names.empty()
        || !walk.parent.valid()) {
        return opened;
    }
    for (std::size_t index = 0; index < walk.names.size(); ++index) {
        TFileDescriptor entry;
        struct stat status { };
        bool made = false;
        if (const auto failed = OpenStep(walk, index, entry, status, made)) {
            opened.state = *failed;
            return opened;
        }
        if (index == walk.home) {
            walk.homeOwner = status.st_uid;
        }
        if (index + 1 == walk.names.size()) {
            opened.state = CheckLastFolder(walk, entry, status);
            if (opened.state == TPrivateFolder::Ready || opened.state == TPrivateFolder::MadePrivate) {
                opened.folder = std::move(entry);
            }
            return opened;
        }
        if (index >= walk.home.value_or(0) && !IsSafeOnTheWay(status, walk, opened)) {
            return opened;
        }
        walk.parent = std::move(entry);
    }
    return opened;
}

} // namespace

std::string ExeName()
{
    if (!ExeNameOverride().empty()) {
        return ExeNameOverride();
    }
    return ExeNameAtStart();
}

void OverrideExeNameForTests(const std::string& path)
{
    ExeNameOverride() = path;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    const std::size_t delimiter = path.find_last_of(kExtensionDelimiters);
    if (delimiter != std::string::npos && path[delimiter] == '.') {
        return path.substr(0, delimiter) + ext;
    }
    return path + ext;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    return path.substr(FolderOf(path).size());
}

bool FileExists(const std::string& path)
{
    // A path with a NUL byte names nothing; c_str() would test a shorter path instead.
    if (path.find('\0') != std::string::npos) {
        return false;
    }
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

std::string UserHomeFolder()
{
    const char* home = std::getenv("HOME");
    return IsAbsolute(home) ? std::string(home) : std::string();
}

std::string UserConfigFolder()
{
    // The XDG rule: a relative $XDG_CONFIG_HOME is invalid and is ignored.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(configHome)) {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return std::string(home) + "/.config";
    }
    return {};
}

TOpenedFolder PreparePrivateFolder(const std::string& folder, const std::string& home)
{
    return WalkToPrivateFolder(folder, home, TWalkMode::Prepare);
}

TOpenedFolder OpenPrivateFolder(const std::string& folder, const std::string& home)
{
    return WalkToPrivateFolder(folder, home, TWalkMode::Open);
}

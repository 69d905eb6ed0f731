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
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSelfExeLink = "/proc/self/exe";
constexpr std::string_view kExtensionDelimiters = "./\\:";
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOthersMask = 077; // the group's and everyone else's permissions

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

TPrivateFolder PreparePrivateFolder(const std::string& folder)
{
    if (!IsAbsolute(folder.c_str()) || folder.find('\0') != std::string::npos) {
        return TPrivateFolder::NotCreated;
    }
    std::vector<std::string> names;
    for (std::size_t start = 1; start <= folder.size();) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        if (end > start && folder.compare(start, end - start, ".") != 0) {
            names.push_back(folder.substr(start, end - start));
        }
        start = end + 1;
    }
    // Each folder is reached from the one above through a descriptor, so what is checked is what
    // is used; the folders above the last one are the kernel's to follow.
    TFileDescriptor parent(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (names.empty() || !parent.valid()) {
        return TPrivateFolder::NotCreated;
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        const bool last = index + 1 == names.size();
        const char* name = names[index].c_str();
        const int flags = O_PATH | O_CLOEXEC | (last ? O_NOFOLLOW : O_DIRECTORY);
        TFileDescriptor entry(openat(parent.get(), name, flags));
        const bool made = !entry.valid() && errno == ENOENT;
        if (made) {
            struct stat holder { };
            if (fstat(parent.get(), &holder) != 0 || (geteuid() == 0 && holder.st_uid != 0)) {
                return TPrivateFolder::NotCreated;
            }
            if (mkdirat(parent.get(), name, kPrivateFolderMode) != 0 && errno != EEXIST) {
                return TPrivateFolder::NotCreated;
            }
            entry = TFileDescriptor(openat(parent.get(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!entry.valid()) {
            return last && errno == ELOOP ? TPrivateFolder::Refused : TPrivateFolder::NotCreated;
        }
        struct stat status { };
        if ((made || last)
            && (fstat(entry.get(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())) {
            return TPrivateFolder::Refused;
        }
        if (last) {
            if ((status.st_mode & kOthersMask) == 0) {
                return TPrivateFolder::Ready;
            }
            // An O_PATH descriptor takes no fchmod; its /proc entry leads to the very folder.
            const std::string self = "/proc/self/fd/" + std::to_string(entry.get());
            return chmod(self.c_str(), kPrivateFolderMode) == 0 ? TPrivateFolder::MadePrivate : TPrivateFolder::Refused;
        }
        parent = std::move(entry);
    }
    return TPrivateFolder::NotCreated;
}

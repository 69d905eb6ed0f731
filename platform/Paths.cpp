#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kSelfExeLink = "/proc/self/exe";
constexpr std::string_view kExtensionDelimiters = "./\\:";
constexpr mode_t kPrivateFolderMode = 0700;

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

bool MakePrivateFolders(const std::string& folder)
{
    if (folder.empty() || folder.find('\0') != std::string::npos) {
        return false;
    }
    // Each prefix ending before a '/' in turn, then the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat status { };
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

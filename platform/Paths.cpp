#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace {

constexpr const char* kSelfExeLink = "/proc/self/exe";
constexpr std::string_view kExtensionDelimiters = "./\\:";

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

} // namespace

std::string ExeName()
{
    if (!ExeNameOverride().empty()) {
        return ExeNameOverride();
    }
    return ReadSelfExeLink();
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

bool FileExists(const std::string& path)
{
    // A path with a NUL byte names nothing; c_str() would test a shorter path instead.
    if (path.find('\0') != std::string::npos) {
        return false;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

#include "settings/SettingsLocation.h"

#include "platform/Paths.h"
#include "platform/ProfileFileStore.h"

namespace {

// The folder of the program's own files inside the user's configuration folder.
constexpr const char* kPerUserFolder = "/brimsol";

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The per-user copy, when the file beside the executable cannot be stored by this user.
std::string StandIn(const std::string& fileName)
{
    return MayStoreProfileFile(fileName) ? std::string() : PerUserSettingsFile(fileName);
}

} // namespace

std::string PerUserSettingsFile(const std::string& fileName)
{
    const std::string configFolder = UserConfigFolder();
    if (configFolder.empty() || NameOf(fileName).empty()) {
        return {};
    }
    return configFolder + kPerUserFolder + "/" + NameOf(fileName);
}

std::string SettingsFileToRead(const std::string& fileName)
{
    const std::string copy = StandIn(fileName);
    return !copy.empty() && FileExists(copy) ? copy : fileName;
}

std::string SettingsFileToWrite(const std::string& fileName)
{
    const std::string copy = StandIn(fileName);
    if (copy.empty()) {
        return fileName;
    }
    // A failure here shows as the failed write of the copy itself, which names its path.
    if (MakePrivateFolders(FolderOf(copy)) && !FileExists(copy)) {
        std::string original;
        if (ReadProfileFile(fileName, original)) {
            ReplaceProfileFile(copy, [&](const std::string&) { return original; });
        }
    }
    return copy;
}

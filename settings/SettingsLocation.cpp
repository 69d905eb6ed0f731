#include "settings/SettingsLocation.h"

#include "platform/Paths.h"
#include "platform/ProfileFileStore.h"

namespace {

// The folder of the program's own files inside the user's configuration folder.
constexpr const char* kPerUserFolder = "/brimsol";

// In a system install the program's folder belongs to the package manager: nothing is written
// there, not even by root, whose file would outlive the package and become every user's default.
// A file found beside the program is then only what each user's copy starts from.
#ifndef BRIMSOL_SYSTEM_INSTALL
#define BRIMSOL_SYSTEM_INSTALL 0
#endif
constexpr bool kProgramFolderIsPackaged = BRIMSOL_SYSTEM_INSTALL != 0;

// The per-user copy, when the file beside the executable is not to be stored by this user.
std::string StandIn(const std::string& fileName)
{
    if (!kProgramFolderIsPackaged && MayStoreProfileFile(fileName)) {
        return {};
    }
    return PerUserSettingsFile(fileName);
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
        // Without a configuration folder (HOME unset, as for a service) a packaged program has
        // nowhere to keep the choice; its own folder is still not written.
        return kProgramFolderIsPackaged ? std::string() : fileName;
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

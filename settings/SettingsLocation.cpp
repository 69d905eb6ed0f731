// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/SettingsLocation.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/ProfileFileStore.h"

#include <cstdio>
#include <memory>
#include <utility>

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

// The folder holding the per-user copy `copy`, without its last '/'.
std::string FolderOfCopy(const std::string& copy)
{
    return copy.substr(0, copy.size() - NameOf(copy).size() - 1);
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

TProfileFilePlace SettingsFileToRead(const std::string& fileName)
{
    const std::string copy = StandIn(fileName);
    if (copy.empty()) {
        return fileName;
    }
    TOpenedFolder opened = OpenPrivateFolder(FolderOfCopy(copy), UserHomeFolder());
    if (opened.state != TPrivateFolder::Ready) {
        return fileName;
    }
    TProfileFilePlace place(copy, std::make_shared<const TFileDescriptor>(std::move(opened.folder)));
    return ProfileFileExists(place) ? place : TProfileFilePlace(fileName);
}

TProfileFilePlace SettingsFileToWrite(const std::string& fileName)
{
    const std::string copy = StandIn(fileName);
    if (copy.empty()) {
        // Without a configuration folder (HOME unset, as for a service) a packaged program has
        // nowhere to keep the choice; its own folder is still not written.
        return kProgramFolderIsPackaged ? TProfileFilePlace() : TProfileFilePlace(fileName);
    }
    const std::string folder = FolderOfCopy(copy);
    TOpenedFolder opened = PreparePrivateFolder(folder, UserHomeFolder());
    switch (opened.state) {
    case TPrivateFolder::Refused:
        // Someone else's folder, or a link to one: what is written there is not the user's alone.
        throw EIniFileException::UnableToWrite(folder);
    case TPrivateFolder::Exposed:
        // Whoever may change a folder on the way may swap the copy's folder for one of theirs.
        throw EIniFileException(EIniFileException::UnableToWrite(copy).Message + ": " + opened.exposedFolder + " "
                                + opened.why);
    case TPrivateFolder::NotCreated:
        throw EIniFileException::UnableToWrite(copy);
    case TPrivateFolder::MadePrivate:
        std::fprintf(stderr, "%s was open to other users: it is now yours alone (mode 0700)\n", folder.c_str());
        break;
    case TPrivateFolder::Ready:
        break;
    }
    TProfileFilePlace place(copy, std::make_shared<const TFileDescriptor>(std::move(opened.folder)));
    // A copy not made yet starts as the bytes of the file beside the executable.
    if (!ProfileFileExists(place)) {
        std::string original;
        if (ReadProfileFile(fileName, original)) {
            ReplaceProfileFile(place, [&](const std::string&) { return original; });
        }
    }
    return place;
}

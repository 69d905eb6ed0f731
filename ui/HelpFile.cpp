// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/HelpFile.h"

#include "platform/Paths.h"

#include <filesystem>

// BRIMSOL_HELP_FOLDER comes from the build (ui/CMakeLists.txt) as a string literal.
const char* const kHelpDataFolder = BRIMSOL_HELP_FOLDER;

namespace {

constexpr char kHelpExtension[] = ".chm";
constexpr char kHtmlHelpStartPage[] = "help/index.html";

} // namespace

std::string HelpFilePath(const std::string& exeName, const std::string& dataFolder)
{
    std::string beside = ChangeFileExt(exeName, kHelpExtension);
    if (dataFolder.empty())
        return beside;
    // lexically_normal: the path shown in a message and handed to the desktop reads
    // /usr/share/brimsol/..., not /usr/bin/../share/brimsol/...
    const std::filesystem::path folder = std::filesystem::path(FolderOf(exeName)) / dataFolder;
    return (folder / NameOf(beside)).lexically_normal().string();
}

std::string HtmlHelpStartPage(const std::string& helpPath)
{
    return FolderOf(helpPath) + kHtmlHelpStartPage;
}

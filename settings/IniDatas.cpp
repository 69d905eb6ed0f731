// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/IniDatas.h"

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "settings/SettingsLocation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kSettingsExtension = ".ini";
constexpr const char* kSection = "Setting";
constexpr const char* kLanguageKey = "bChinese";

// A fresh INI object for one file operation, or null when none could be made.
std::unique_ptr<TIniFile> MakeIniFile(const TProfileFilePlace& file)
{
    return std::unique_ptr<TIniFile>(new (std::nothrow) TIniFile(file));
}

// Holders not destroyed yet. Made before the exit hook is registered, so it outlives the hook.
std::vector<TIniDatas*>& LiveHolders()
{
    static std::vector<TIniDatas*> holders;
    return holders;
}

// Writes the flag, reporting a failure as one line on standard error: used where nothing above
// could handle the failure and an exception leaving would terminate the program.
void WriteReportingFailure(TIniDatas& holder)
{
    try {
        holder.WriteIni();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
    }
}

// The process is ending through exit() with a holder still alive: the toolkit ends the program
// that way when the connection to the display breaks, and the windows are never destroyed. The
// choice is written now instead, once per holder.
void WriteLiveHoldersAtExit()
{
    std::vector<TIniDatas*> holders;
    holders.swap(LiveHolders());
    for (TIniDatas* holder : holders) {
        WriteReportingFailure(*holder);
    }
}

void RegisterLiveHolder(TIniDatas* holder)
{
    LiveHolders().push_back(holder);
    static const bool hooked = std::atexit(WriteLiveHoldersAtExit) == 0;
    (void)hooked;
}

void UnregisterLiveHolder(TIniDatas* holder)
{
    std::vector<TIniDatas*>& holders = LiveHolders();
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
}

} // namespace

TIniDatas::TIniDatas() : bChinese(1)
{
    SetDefault();
    GetIniFileName(FileName);
    ReadIni();
    RegisterLiveHolder(this);
}

TIniDatas::~TIniDatas()
{
    // Runs during shutdown: a failure is reported and the shutdown finishes.
    UnregisterLiveHolder(this);
    WriteReportingFailure(*this);
}

void TIniDatas::SetDefault()
{
    FileName.clear();
    bChinese = 1;
}

int TIniDatas::ReadIni()
{
    const std::unique_ptr<TIniFile> iniFile = MakeIniFile(SettingsFileToRead(FileName));
    if (!iniFile) {
        return -1;
    }
    bool unreadable = false;
    bChinese = iniFile->ReadBool(kSection, kLanguageKey, true, &unreadable) ? 1 : 0;
    FUnreadFile = unreadable ? iniFile->FileName() : std::string();
    FValueRead = bChinese;
    return 0;
}

int TIniDatas::WriteIni()
{
    if (!FUnreadFile.empty() && !FLanguageChosen && bChinese == FValueRead) {
        // Writing now would put the default over a choice that was never seen.
        std::fprintf(stderr, "%s could not be read at start: kept as it was\n", FUnreadFile.c_str());
        return 0;
    }
    const TProfileFilePlace target = SettingsFileToWrite(FileName);
    if (target.path.empty()) {
        throw EIniFileException::UnableToWrite(FileName);
    }
    const std::unique_ptr<TIniFile> iniFile = MakeIniFile(target);
    if (!iniFile) {
        return -1;
    }
    iniFile->WriteBool(kSection, kLanguageKey, bChinese == 1);
    return 0;
}

void TIniDatas::LanguageChosen()
{
    FLanguageChosen = true;
}

std::string GetIniFileName(std::string& FileName)
{
    FileName = ChangeFileExt(ExeName(), kSettingsExtension);
    return FileName;
}

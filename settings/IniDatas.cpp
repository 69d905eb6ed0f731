#include "settings/IniDatas.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "settings/SettingsLocation.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr const char* kSettingsExtension = ".ini";
constexpr const char* kSection = "Setting";
constexpr const char* kLanguageKey = "bChinese";

// A fresh INI object for one file operation, or null when none could be made.
std::unique_ptr<TIniFile> MakeIniFile(const std::string& fileName)
{
    return std::unique_ptr<TIniFile>(new (std::nothrow) TIniFile(fileName));
}

} // namespace

TIniDatas::TIniDatas() : FileName(), bChinese(1)
{
    SetDefault();
    GetIniFileName(FileName);
    ReadIni();
}

TIniDatas::~TIniDatas()
{
    // Runs during shutdown, where nothing above could handle the failure and an exception leaving
    // a destructor would terminate the program: report it and let the shutdown finish.
    try {
        WriteIni();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
    }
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
    bChinese = iniFile->ReadBool(kSection, kLanguageKey, true) ? 1 : 0;
    return 0;
}

int TIniDatas::WriteIni()
{
    const std::unique_ptr<TIniFile> iniFile = MakeIniFile(SettingsFileToWrite(FileName));
    if (!iniFile) {
        return -1;
    }
    iniFile->WriteBool(kSection, kLanguageKey, bChinese == 1);
    return 0;
}

std::string GetIniFileName(std::string& FileName)
{
    FileName = ChangeFileExt(ExeName(), kSettingsExtension);
    return FileName;
}

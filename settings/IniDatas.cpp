#include "settings/IniDatas.h"

// FIXME: the file operations arrive with the platform's profile-file services.
TIniDatas::TIniDatas() : FileName(), bChinese(1)
{
    SetDefault();
    GetIniFileName(FileName);
    ReadIni();
}

TIniDatas::~TIniDatas()
{
    WriteIni();
}

void TIniDatas::SetDefault()
{
    FileName.clear();
    bChinese = 1;
}

int TIniDatas::ReadIni()
{
    return 0;
}

int TIniDatas::WriteIni()
{
    return 0;
}

std::string GetIniFileName(std::string& FileName)
{
    FileName.clear();
    return FileName;
}

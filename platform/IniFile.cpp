// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/IniFile.h"

#include "platform/Exceptions.h"
#include "platform/IntegerText.h"
#include "platform/ProfileFile.h"

#include <utility>

TIniFile::TIniFile(TProfileFilePlace file) : FFile(std::move(file))
{ }

// Each write has already replaced the file on disk, so there is no cached copy to flush.
TIniFile::~TIniFile() = default;

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue, bool* unreadable) const
{
    const std::string text = GetPrivateProfileString(section, key, "", kValueBufferSize, FFile, unreadable);
    const auto value = TextToInt32(text);
    return value ? *value != 0 : defaultValue;
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    if (!WritePrivateProfileString(section, key, value ? "1" : "0", FFile)) {
        throw EIniFileException::UnableToWrite(FFile.path);
    }
}

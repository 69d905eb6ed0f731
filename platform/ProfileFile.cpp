// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFile.h"

#include "platform/ProfileFileStore.h"
#include "platform/ProfileFileText.h"

#include <optional>

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    std::size_t bufferSize, const std::string& fileName)
{
    std::string content;
    std::optional<std::string> value;
    if (ReadProfileFile(fileName, content)) {
        value = FindProfileValue(content, section, key);
    }
    std::string text = value ? std::move(*value) : defaultValue;
    if (bufferSize == 0) {
        return {};
    }
    if (text.size() >= bufferSize) {
        text.resize(bufferSize - 1); // the last character of the buffer holds the terminating NUL
    }
    return text;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName)
{
    if (!IsWritableProfileEntry(section, key, value)) {
        return false;
    }
    return ReplaceProfileFile(
        fileName, [&](const std::string& oldContent) { return WithProfileValue(oldContent, section, key, value); });
}

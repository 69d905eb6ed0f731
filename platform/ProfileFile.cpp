// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFile.h"

#include "platform/ProfileFileText.h"

#include <optional>

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    std::size_t bufferSize, const TProfileFilePlace& file, bool* unreadable)
{
    std::string content;
    const TProfileFileRead read = ReadProfileFileSaying(file, content);
    if (unreadable != nullptr) {
        *unreadable = read == TProfileFileRead::Unreadable;
    }
    std::optional<std::string> value;
    if (read == TProfileFileRead::Read) {
        value = FindProfileValue(content, section, key);
    }
    std::string text = value ? std::move(*value) : std::string(defaultValue);
    if (bufferSize == 0) {
        return {};
    }
    if (text.size() >= bufferSize) {
        text.resize(bufferSize - 1); // the last character of the buffer holds the terminating NUL
    }
    return text;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const TProfileFilePlace& file)
{
    if (!IsWritableProfileEntry(section, key, value)) {
        return false;
    }
    return ReplaceProfileFile(
        file, [&](const std::string& oldContent) { return WithProfileValue(oldContent, section, key, value); });
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One JSON object written on one line, its members in the order they are added. Strings are
// UTF-8 and escaped as JSON requires (quote, backslash and control characters); every other
// character is written as it is.
//   {"quantity":"T","value":"5","exact":null}

#include <string>

class TJsonObject {
public:
    void Add(const std::string& key, const std::string& text);
    void Add(const std::string& key, const char* text) { Add(key, std::string(text)); }
    void Add(const std::string& key, bool value);
    void AddNull(const std::string& key);
    void Add(const std::string& key, const TJsonObject& object);

    std::string Text() const { return "{" + FMembers + "}"; }

private:
    void AddRaw(const std::string& key, const std::string& json);
    std::string FMembers;
};

// The JSON string for `text`, quotes included.
std::string JsonString(const std::string& text);

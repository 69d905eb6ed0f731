// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/JsonObject.h"

#include <cstdio>

std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

void TJsonObject::AddRaw(const std::string& key, const std::string& json)
{
    if (!FMembers.empty())
        FMembers += ",";
    FMembers += JsonString(key) + ":" + json;
}

void TJsonObject::Add(const std::string& key, const std::string& text)
{
    AddRaw(key, JsonString(text));
}

void TJsonObject::Add(const std::string& key, bool value)
{
    AddRaw(key, value ? "true" : "false");
}

void TJsonObject::AddNull(const std::string& key)
{
    AddRaw(key, "null");
}

void TJsonObject::Add(const std::string& key, const TJsonObject& object)
{
    AddRaw(key, object.Text());
}

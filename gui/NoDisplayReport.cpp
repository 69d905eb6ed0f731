// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/NoDisplayReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// What a platform needs to reach its display, and how a display that fails is named.
struct TDisplayNeed {
    const char* namePrefix;
    const char* variable;
    const char* cannotOpen;
};

constexpr TDisplayNeed kDisplayNeeds[] = {
    {"xcb", "DISPLAY", "cannot open the display "},
    {"wayland", "WAYLAND_DISPLAY", "cannot open the Wayland display "},
};

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsSet(const TEnvironment& environment, const char* name)
{
    const char* value = environment(name);
    return value && *value;
}

// The names of QT_QPA_PLATFORM, or those the toolkit takes without it.
std::vector<std::string> PlatformNames(const TEnvironment& environment)
{
    std::vector<std::string> names;
    if (IsSet(environment, "QT_QPA_PLATFORM")) {
        const std::string list = environment("QT_QPA_PLATFORM");
        for (std::size_t from = 0; from <= list.size();) {
            const std::size_t end = std::min(list.find(';', from), list.size());
            const std::string entry = list.substr(from, end - from);
            const std::string name = Lowered(entry.substr(0, entry.find(':')));
            if (!name.empty())
                names.push_back(name);
            from = end + 1;
        }
        if (!names.empty())
            return names;
    }
    const char* session = environment("XDG_SESSION_TYPE");
    if (IsSet(environment, "WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0))
        names.push_back("wayland");
    names.push_back("xcb");
    return names;
}

std::string WhatIsMissing(const TPlatformAttempt& attempt, const TEnvironment& environment)
{
    if (!attempt.Installed)
        return "the Qt platform plugin " + attempt.Name + " is not installed";
    for (const TDisplayNeed& need : kDisplayNeeds) {
        if (attempt.Name.rfind(need.namePrefix, 0) != 0)
            continue;
        if (IsSet(environment, need.variable))
            return need.cannotOpen + std::string(environment(need.variable));
        return "no display to open (" + std::string(need.variable) + " is not set)";
    }
    return "the platform " + attempt.Name + " could not start";
}

} // namespace

std::vector<TPlatformAttempt> PlatformsTried(const TEnvironment& environment, const std::vector<std::string>& installed)
{
    std::vector<TPlatformAttempt> tried;
    for (const std::string& name : PlatformNames(environment)) {
        const bool found = std::any_of(installed.begin(), installed.end(),
                                       [&name](const std::string& plugin) { return Lowered(plugin) == name; });
        tried.push_back({name, found});
    }
    return tried;
}

std::vector<std::string> InstalledPlatforms()
{
    // The folders the toolkit looks in: the one QT_QPA_PLATFORM_PLUGIN_PATH names, and the
    // "platforms" folder of each plugin path.
    QStringList folders;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QLatin1String("/platforms");
    std::vector<std::string> names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(dir.filePath(file)).metaData();
            for (const QJsonValue key :
                 metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
                names.push_back(key.toString().toStdString());
        }
    }
    return names;
}

std::string NoDisplayLine(const std::vector<TPlatformAttempt>& tried, const TEnvironment& environment)
{
    std::vector<std::string> missing;
    for (const TPlatformAttempt& attempt : tried) {
        std::string what = WhatIsMissing(attempt, environment);
        if (std::find(missing.begin(), missing.end(), what) == missing.end())
            missing.push_back(std::move(what));
    }
    std::string line = "brimsol: ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        line += (i ? "; " : "") + missing[i];
    return line;
}

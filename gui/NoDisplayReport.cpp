// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/NoDisplayReport.h"

#include <QRegularExpression>

#include <algorithm>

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

std::string WhatIsMissing(const TPlatformAttempt& attempt, const std::function<const char*(const char*)>& environment)
{
    if (!attempt.Installed)
        return "the Qt platform plugin " + attempt.Name + " is not installed";
    for (const TDisplayNeed& need : kDisplayNeeds) {
        if (attempt.Name.rfind(need.namePrefix, 0) != 0)
            continue;
        const char* display = environment(need.variable);
        if (display && *display)
            return need.cannotOpen + std::string(display);
        return "no display to open (" + std::string(need.variable) + " is not set)";
    }
    return "the platform " + attempt.Name + " could not start";
}

} // namespace

std::optional<TPlatformAttempt> PlatformAttemptIn(const QString& message)
{
    static const QRegularExpression attempt(
        QStringLiteral(R"re(^Could not (find|load) the Qt platform plugin "([^"]+)")re"));
    const QRegularExpressionMatch match = attempt.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return TPlatformAttempt{match.captured(2).toStdString(), match.captured(1) == QLatin1String("load")};
}

std::string NoDisplayLine(const std::vector<TPlatformAttempt>& tried,
                          const std::function<const char*(const char*)>& environment)
{
    const std::vector<TPlatformAttempt> platforms = tried.empty() ? std::vector<TPlatformAttempt>{{"xcb"}} : tried;
    std::vector<std::string> missing;
    for (const TPlatformAttempt& attempt : platforms) {
        std::string what = WhatIsMissing(attempt, environment);
        if (std::find(missing.begin(), missing.end(), what) == missing.end())
            missing.push_back(std::move(what));
    }
    std::string line = "brimsol: ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        line += (i ? "; " : "") + missing[i];
    return line;
}

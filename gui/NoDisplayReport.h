// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one line the program prints when the toolkit reaches no display. It names what is missing
// for each platform the toolkit tried, in the order tried: the variable that names the display
// (DISPLAY for X11, WAYLAND_DISPLAY for Wayland) when it is not set, the display itself when it
// is set but cannot be opened, or the toolkit's platform plugin when it is not installed.
//   {xcb}, DISPLAY unset             -> "brimsol: no display to open (DISPLAY is not set)"
//   {xcb}, DISPLAY=:4                -> "brimsol: cannot open the display :4"
//   {wayland}, WAYLAND_DISPLAY unset -> "brimsol: no display to open (WAYLAND_DISPLAY is not set)"
//   {wayland}, WAYLAND_DISPLAY=w-1   -> "brimsol: cannot open the Wayland display w-1"
//   {wayland, xcb}, neither set      -> "brimsol: no display to open (WAYLAND_DISPLAY is not set);
//                                        no display to open (DISPLAY is not set)"
// No platform known (the toolkit named none) counts as X11, the toolkit's default on Linux.

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TPlatformAttempt {
    std::string Name; // the toolkit's name of the platform: "xcb", "wayland", "wayland-egl" …
    bool Installed = true;
};

// The attempt a message of the toolkit's plugin loader (category "qt.qpa.plugin") reports:
//   Could not load the Qt platform plugin "xcb" in "" even though it was found. -> {xcb, installed}
//   Could not find the Qt platform plugin "wayland" in ""                       -> {wayland, not}
// Any other message: none.
std::optional<TPlatformAttempt> PlatformAttemptIn(const QString& message);

// The line described above, without its line break; `environment` reads a variable (getenv).
std::string NoDisplayLine(const std::vector<TPlatformAttempt>& tried,
                          const std::function<const char*(const char*)>& environment);

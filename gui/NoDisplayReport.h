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
//
// Which platforms were tried follows from the environment, as the toolkit chooses: the names in
// QT_QPA_PLATFORM, or without it Wayland where a Wayland session is named, then X11. Whether a
// platform's plugin is installed, the toolkit's plugins say themselves (their metadata).

#include <functional>
#include <string>
#include <vector>

// Reads an environment variable, as getenv does: null when it is not set.
using TEnvironment = std::function<const char*(const char*)>;

struct TPlatformAttempt {
    std::string Name; // the toolkit's name of the platform: "xcb", "wayland", "wayland-egl" …
    bool Installed = true;
};

// The platforms the toolkit tries, in order, each with whether a plugin of that name is among
// `installed` (names compared without regard to case, as the toolkit does):
//   QT_QPA_PLATFORM="wayland;xcb:option=1" -> wayland, xcb   (a list; options after ':' dropped)
//   unset, WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland set -> wayland, xcb
//   unset otherwise -> xcb, the toolkit's default on Linux
std::vector<TPlatformAttempt> PlatformsTried(const TEnvironment& environment,
                                             const std::vector<std::string>& installed);

// The platform names the toolkit's installed platform plugins answer to, read from the
// plugins' metadata (no plugin is loaded) in the toolkit's plugin folders.
std::vector<std::string> InstalledPlatforms();

// The line described above, without its line break.
std::string NoDisplayLine(const std::vector<TPlatformAttempt>& tried, const TEnvironment& environment);

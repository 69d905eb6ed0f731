// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's icon: a pool with water running in and out, made by ui/icons/make-icons.py. Its
// 32×32 picture in 16 colours, the resource ":/icons/brimsol-32.png", is what the About box shows
// and what the windows show at title-bar size; the window icon also carries the same design at
// 16, 24, 48, 64 and 128 pixels, so a task switcher or dock that asks for another size gets a
// picture drawn for it rather than a scaled one.
#include <QIcon>
#include <QPixmap>

inline constexpr char kProgramIconResource[] = ":/icons/brimsol-32.png";

// The icon as a 32×32 picture, for the About box.
QPixmap ProgramIconPixmap();

// The icon in every size it has, for the main window (the task bar's entry) once it is on screen.
QIcon ProgramIcon();

// The 32×32 picture alone: the application's icon (the dialogs take it), and the main window's
// until its first paint, so the start-up decodes one picture for the window manager, not six.
QIcon ProgramTitleBarIcon();

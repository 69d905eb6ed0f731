// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window font of the layouts. The face "宋体" is asked for first; where it is installed it
// draws every character. Elsewhere the Latin letters and digits come from a legible serif face
// ("DejaVu Serif") and the Chinese characters from the Song/Ming face most Linux systems install
// ("AR PL UMing CN"), whose own Latin letters draw "l" almost like "1"; any CJK face comes last.
// Size in pixels, as the layouts are designed in pixels.

#include <QFont>

QFont WindowFont(int pixelSize);

// The status bar's font: the desktop's own face, as status bars use in every program, named by
// the face its family alias ("Sans Serif") stands for, then the families of `windowFont` for the
// Chinese characters the desktop face lacks.
QFont StatusBarFont(const QFont& windowFont);

// The font of the menu bar and of every drop-down menu, one face and size for all of them: the
// desktop's menu font, named and followed by the families of `windowFont` as for the status bar.
QFont MenuFont(const QFont& windowFont);

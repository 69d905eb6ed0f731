// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The site code: a QR code that leads a phone's camera to the program's web page, drawn as the
// picture of the site-code window at whatever size that picture's area has on the screen. The
// code keeps its quiet zone of four light modules on every side; each module is a square of whole
// pixels, as large as fits, and the code sits in the middle of the picture on a white ground that
// fills it. Error correction is level M (about 15 % of the code may be damaged or covered and it
// still reads).
#include <QImage>

#include <string>

inline constexpr int kSiteCodeSize = 210; // width and height of the picture as designed, in pixels

// The `size` × `size` picture of the QR code of `text` (UTF-8), 8-bit grey, black modules on white.
//   "https://brimsol.example.org/", 210 -> version 3, 29 modules + quiet zone = 37, 5 pixels each
//   the same at 252 -> 6 pixels each, 30 pixels of white ground left over, 15 on each side
// Throws std::length_error when `text` is longer than a QR code holds (2331 bytes at level M) or
// its code with the quiet zone needs more than `size` pixels.
QImage SiteCodeImage(const std::string& text, int size = kSiteCodeSize);

// The picture of the program's web address (kWebAddress).
QImage SiteCodeImage(int size = kSiteCodeSize);

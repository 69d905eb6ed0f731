// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's rights notice, one line in each language. The About box shows the two lines;
// the main window's status bar shows them side by side.

inline constexpr char kRightsNoticeChinese[] = "版权所有 © 2024 Brimsol 开发者";
inline constexpr char kRightsNoticeEnglish[] = "Copyright © 2024 The Brimsol developers";

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the user's locale says about the output: the language of the words (Chinese for a
// Chinese locale, English otherwise) and the decimal separator.

#include "solve/CommandLine.h"

// From the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty: Chinese when it
// starts with "zh" ("zh_CN.UTF-8", "zh_TW"), English otherwise.
TLanguage LocaleLanguage();

// The first character of the decimal point of LC_NUMERIC as the C library knows it, or '.' when
// that is longer than one byte. The C library's own numeric locale is left at "C".
char LocaleDecimalSeparator();

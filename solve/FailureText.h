// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A failure's message as the window's error display shows it, for standard error: the
// full-stop rule, and a quoted text in the display's short, inert form (at most 60 characters
// and "…"; C0 controls and DEL as their Control Pictures, C1 controls, the line and paragraph
// separators and the bidirectional marks as "[U+XXXX]"), so that a value can neither move the
// terminal's cursor nor reorder the line.
//
// The display also isolates a text that holds a right-to-left letter. Without the toolkit's
// character tables, letters are taken as right-to-left by their blocks (Hebrew, Arabic, Syriac,
// Thaana, N'Ko … U+0590–U+08FF, the presentation forms, U+10800–U+10FFF, U+1E800–U+1EFFF), so
// a digit or a mark of those blocks isolates here where the window would not.
//   EConvertError for "abc" -> "'abc' is not a valid floating point value."

#include "platform/Exceptions.h"

#include <string>

std::string FailureText(const Exception& failure);

// The short, inert form of a quoted text, described above.
std::string QuotedForTerminal(const std::string& text);

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the error display shows of a failure. A conversion failure quotes the text of a field,
// which may be a whole pasted document or hold characters that change how the message reads;
// the box shows a short, inert form of it, while the failure's Message keeps the full text.
//
// The quoted form (QuotedForDisplay):
//   - at most kQuotedCharacters characters of the text, then "…" when more followed;
//   - control characters drawn as visible symbols: U+0000–U+001F and U+007F as their Control
//     Pictures (a tab as "␉", a line feed as "␊"), the C1 controls, the line and paragraph
//     separators and the bidirectional formatting marks (U+061C, U+200E/F, U+202A–U+202E,
//     U+2066–U+2069) as "[U+XXXX]", so none of them breaks a line or reorders the message;
//   - enclosed in U+2068 FIRST STRONG ISOLATE … U+2069 POP DIRECTIONAL ISOLATE when what is shown
//     holds a right-to-left letter or a bidirectional formatting mark, so those letters are read
//     in their own order without moving the quotes or the English text; any other text is
//     quoted exactly as shown, with no marks added.
//   "abc" -> "abc"     "\u202E12" -> "\u2068[U+202E]12\u2069"     "שלום" -> "\u2068שלום\u2069"
//   "1\t2" -> "1\u24092"   61 × "9" -> 60 × "9" + "…"

#include "platform/Exceptions.h"

#include <string>

inline constexpr int kQuotedCharacters = 60;

// The quoted form of `text` (UTF-8) described above, in UTF-8.
std::string QuotedForDisplay(const std::string& text);

// The failure's message as the error display shows it, before the full-stop rule: for a
// conversion failure of a text, the conversion message around QuotedForDisplay of that text;
// for any other failure its Message unchanged.
std::string ShownMessage(const Exception& failure);

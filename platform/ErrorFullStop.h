// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How a failure's message ends when it is shown: one rule for the error display of the window
// and for the messages the command-line solver prints.

#include <string>

// "." is appended when the first byte of the last character is above '.', i.e. after letters,
// digits, '/', ':', '?' and any multibyte (e.g. Chinese) character, but not after '.', '!', ',',
// '-', ')', a quote, a blank or a line break. An empty message stays empty.
//   "Floating point division by zero" -> "Floating point division by zero."
//   "Done." -> "Done."    "Stop!" -> "Stop!"    "" -> ""
std::string WithErrorFullStop(const std::string& message);

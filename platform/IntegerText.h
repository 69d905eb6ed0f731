// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The reading of integer text that the INI values use: blanks in front are skipped; then either
// decimal digits with an optional '+' or '-' in front, or hexadecimal digits (either case) after
// "$", "0x", "0X", "x" or "X", and nothing else. Hexadecimal text may use all 32 bits (the
// number is taken as the bit pattern of a signed 32-bit integer); decimal text must lie within
// the signed 32-bit range.
//   "0" -> 0, "00" -> 0, "0x0" -> 0, "2" -> 2, "-1" -> -1, "0x10" -> 16, "$FF" -> 255,
//   "$FFFFFFFF" -> -1; "", "true", "1.5", "1 ", "2147483648", "$100000000" fail.

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<std::int32_t> TextToInt32(std::string_view text);

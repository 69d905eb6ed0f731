// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/IntegerText.h"

#include <array>

namespace {

constexpr std::uint64_t kMaxHexValue = 0xFFFFFFFFu;
constexpr std::uint64_t kMaxPositive = 2147483647u; // 2^31 - 1
// One above kMaxPositive, so "-2147483648" is accepted although "2147483648" fails.
constexpr std::uint64_t kMaxNegative = 2147483648u; // 2^31

constexpr std::array<std::string_view, 5> kHexPrefixes = {"$", "0x", "0X", "x", "X"};

int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value;
}

// The digits' value, or nullopt when there are none, one is not a digit, or it exceeds `limit`.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, int base, std::uint64_t limit)
{
    // A prefix or sign with nothing after it, such as "$" or "-", fails here.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        // Stops before the value can leave 64 bits: limit < 2^32, so value * 16 + 15 fits.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::optional<std::int32_t> TextToInt32(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    for (const std::string_view prefix : kHexPrefixes) {
        if (text.starts_with(prefix)) {
            // A matching prefix rules out decimal reading, and no sign is accepted after it: "$-1"
            // fails. "-0x10" matches no prefix and fails as decimal at the 'x'.
            const auto value = ReadDigits(text.substr(prefix.size()), 16, kMaxHexValue);
            if (!value) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
        }
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const auto magnitude = ReadDigits(text, 10, negative ? kMaxNegative : kMaxPositive);
    if (!magnitude) {
        return std::nullopt;
    }
    // Negating in 64 bits lets the magnitude 2147483648 become -2147483648 before it is narrowed.
    const auto signedMagnitude = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

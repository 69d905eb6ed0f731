// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/FailureText.h"

#include "platform/ErrorFullStop.h"

#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t kQuotedCharacters = 60;
constexpr char kEllipsis[] = "…";
constexpr char kFirstStrongIsolate[] = "\u2068";
constexpr char kPopDirectionalIsolate[] = "\u2069";
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;
constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 to code points; a byte that begins no valid sequence becomes U+FFFD, as the toolkit reads it.
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size()
               && (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80)
            c = (c << 6) | (static_cast<unsigned char>(text[i + taken++]) & 0x3F);
        points.push_back(taken == length ? c : kReplacement);
        i += taken == length ? length : 1;
    }
    return points;
}

void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsBidiFormatting(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsC1ControlOrSeparator(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool InRightToLeftBlock(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

} // namespace

std::string QuotedForTerminal(const std::string& text)
{
    const std::vector<char32_t> points = CodePoints(text);
    std::string shown;
    bool isolate = false;
    for (std::size_t i = 0; i < points.size() && i < kQuotedCharacters; ++i) {
        const char32_t c = points[i];
        isolate = isolate || InRightToLeftBlock(c) || IsBidiFormatting(c);
        if (c < 0x20) {
            AppendUtf8(shown, kControlPictures + c);
        } else if (c == 0x7F) {
            AppendUtf8(shown, kDeletePicture);
        } else if (IsBidiFormatting(c) || IsC1ControlOrSeparator(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "[U+%04X]", static_cast<unsigned>(c));
            shown += code;
        } else {
            AppendUtf8(shown, c);
        }
    }
    if (points.size() > kQuotedCharacters)
        shown += kEllipsis;
    return isolate ? kFirstStrongIsolate + shown + kPopDirectionalIsolate : shown;
}

std::string FailureText(const Exception& failure)
{
    if (const auto* convert = dynamic_cast<const EConvertError*>(&failure); convert && convert->QuotesText())
        return WithErrorFullStop(EConvertError::InvalidFloatMessage(QuotedForTerminal(convert->QuotedText())));
    return WithErrorFullStop(failure.Message);
}

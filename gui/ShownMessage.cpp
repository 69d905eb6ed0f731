// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/ShownMessage.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace {

constexpr char32_t kFirstStrongIsolate = 0x2068;
constexpr char32_t kPopDirectionalIsolate = 0x2069;
constexpr char32_t kEllipsis = 0x2026;
constexpr char32_t kControlPictures = 0x2400; // U+2400 + c pictures the C0 control c
constexpr char32_t kDeletePicture = 0x2421;

bool IsBidiFormatting(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A character that a bidirectional reader takes as right-to-left, Hebrew or Arabic letters among
// them; digits, blanks and punctuation are not.
bool IsRightToLeft(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL;
}

bool IsC1ControlOrSeparator(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void AppendVisible(QString& shown, char32_t c)
{
    if (c < 0x20)
        shown += QChar(static_cast<char16_t>(kControlPictures + c));
    else if (c == 0x7F)
        shown += QChar(static_cast<char16_t>(kDeletePicture));
    else if (IsBidiFormatting(c) || IsC1ControlOrSeparator(c))
        shown += QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    else
        shown += QString::fromUcs4(&c, 1);
}

} // namespace

std::string QuotedForDisplay(const std::string& text)
{
    // Whole characters, not UTF-16 units or bytes, so a cut never splits one.
    const QList<uint> characters = QString::fromStdString(text).toUcs4();
    const qsizetype kept = std::min<qsizetype>(characters.size(), kQuotedCharacters);
    QString shown;
    bool isolate = false;
    for (qsizetype i = 0; i < kept; ++i) {
        const auto c = static_cast<char32_t>(characters[i]);
        isolate = isolate || IsRightToLeft(c) || IsBidiFormatting(c);
        AppendVisible(shown, c);
    }
    if (characters.size() > kept)
        shown += QChar(static_cast<char16_t>(kEllipsis));
    // A text read left to right throughout is quoted as it is: marks around it would reach a
    // screen reader and the clipboard as characters the message does not have.
    if (isolate)
        shown = QChar(static_cast<char16_t>(kFirstStrongIsolate)) + shown
            + QChar(static_cast<char16_t>(kPopDirectionalIsolate));
    return shown.toStdString();
}

std::string ShownMessage(const Exception& failure)
{
    if (const auto* convert = dynamic_cast<const EConvertError*>(&failure); convert && convert->QuotesText())
        return EConvertError::InvalidFloatMessage(QuotedForDisplay(convert->QuotedText()));
    return failure.Message;
}

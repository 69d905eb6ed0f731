// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFileText.h"

#include <cstddef>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t";

// One line of the file: [begin, textEnd) is its text, [textEnd, end) its line ending (empty on
// a last line that has none).
struct Line {
    std::size_t begin;
    std::size_t textEnd;
    std::size_t end;
};

enum class LineKind { Section, Key, Other };

// What a line is, with the span of its name and, for a key, of its value (offsets into content).
struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

std::vector<Line> SplitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        const std::size_t newline = content.find('\n', begin);
        if (newline == std::string_view::npos) {
            lines.push_back({begin, content.size(), content.size()});
            break;
        }
        const bool crlf = newline > begin && content[newline - 1] == '\r';
        lines.push_back({begin, crlf ? newline - 1 : newline, newline + 1});
        begin = newline + 1;
    }
    return lines;
}

// [first, last) of `text` within [begin, end) without the blanks on either side.
std::pair<std::size_t, std::size_t> TrimSpan(std::string_view text, std::size_t begin, std::size_t end)
{
    while (begin < end && kBlanks.find(text[begin]) != std::string_view::npos) {
        ++begin;
    }
    while (end > begin && kBlanks.find(text[end - 1]) != std::string_view::npos) {
        --end;
    }
    return {begin, end};
}

ParsedLine ParseLine(std::string_view content, const Line& line)
{
    ParsedLine parsed;
    const auto [first, last] = TrimSpan(content, line.begin, line.textEnd);
    if (first == last) {
        return parsed;
    }
    if (content[first] == '[') {
        const std::size_t close = content.find(']', first);
        if (close == std::string_view::npos || close >= last) {
            return parsed;
        }
        const auto [nameBegin, nameEnd] = TrimSpan(content, first + 1, close);
        parsed.kind = LineKind::Section;
        parsed.name = content.substr(nameBegin, nameEnd - nameBegin);
        return parsed;
    }
    const std::size_t equals = content.find('=', first);
    if (equals == std::string_view::npos || equals >= last) {
        return parsed;
    }
    const auto [nameBegin, nameEnd] = TrimSpan(content, first, equals);
    const auto [valueBegin, valueEnd] = TrimSpan(content, equals + 1, line.textEnd);
    parsed.kind = LineKind::Key;
    parsed.name = content.substr(nameBegin, nameEnd - nameBegin);
    // An empty value is written right after the blanks that follow '='.
    parsed.valueBegin = valueBegin;
    parsed.valueEnd = valueEnd;
    return parsed;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesMatch(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view LineEndingOf(std::string_view content)
{
    const std::size_t newline = content.find('\n');
    if (newline != std::string_view::npos && newline > 0 && content[newline - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

// Where the section and the key were found; a missing one is npos.
struct Location {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t sectionLine = npos;
    std::size_t keyLine = npos;
    std::size_t lastKeyLine = npos; // last key line of the section, npos when it has none
    ParsedLine key;
};

Location Locate(std::string_view content, const std::vector<Line>& lines, std::string_view section,
                std::string_view key)
{
    Location where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = ParseLine(content, lines[i]);
        if (where.sectionLine == Location::npos) {
            if (parsed.kind == LineKind::Section && NamesMatch(parsed.name, section)) {
                where.sectionLine = i;
            }
            continue;
        }
        if (parsed.kind == LineKind::Section) {
            break;
        }
        if (parsed.kind == LineKind::Key) {
            where.lastKeyLine = i;
            if (NamesMatch(parsed.name, key)) {
                where.keyLine = i;
                where.key = parsed;
                break;
            }
        }
    }
    return where;
}

bool HasAny(std::string_view text, std::string_view bytes)
{
    return text.find_first_of(bytes) != std::string_view::npos;
}

bool IsTrimmedName(std::string_view name)
{
    return !name.empty() && kBlanks.find(name.front()) == std::string_view::npos
        && kBlanks.find(name.back()) == std::string_view::npos;
}

} // namespace

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section, std::string_view key)
{
    const std::vector<Line> lines = SplitLines(content);
    const Location where = Locate(content, lines, section, key);
    if (where.keyLine == Location::npos) {
        return std::nullopt;
    }
    return std::string(content.substr(where.key.valueBegin, where.key.valueEnd - where.key.valueBegin));
}

std::string WithProfileValue(std::string_view content, std::string_view section, std::string_view key,
                             std::string_view value)
{
    const std::vector<Line> lines = SplitLines(content);
    const Location where = Locate(content, lines, section, key);
    const std::string_view eol = LineEndingOf(content);

    std::string result(content);
    if (where.keyLine != Location::npos) {
        result.replace(where.key.valueBegin, where.key.valueEnd - where.key.valueBegin, value);
        return result;
    }

    // New lines go after `after` (a line index), or at the end of the file when npos.
    std::size_t after = where.lastKeyLine != Location::npos ? where.lastKeyLine : where.sectionLine;
    std::string added;
    const Line* previous = after != Location::npos ? &lines[after] : (lines.empty() ? nullptr : &lines.back());
    if (previous != nullptr && previous->textEnd == previous->end) {
        // A bare CR ending the file is part of that line's text; "\n" alone would make it a CRLF.
        added += content[previous->end - 1] == '\r' ? std::string_view("\r\n") : eol;
    }
    if (where.sectionLine == Location::npos) {
        added.append("[").append(section).append("]").append(eol);
    }
    added.append(key).append("=").append(value).append(eol);
    result.insert(previous != nullptr ? previous->end : 0, added);
    return result;
}

bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value)
{
    using namespace std::string_view_literals;
    const std::string_view lineBreaks = "\r\n\0"sv;
    return !HasAny(section, lineBreaks) && !HasAny(key, lineBreaks) && !HasAny(value, lineBreaks)
        && !HasAny(section, "]") && !HasAny(key, "=") && IsTrimmedName(section) && IsTrimmedName(key)
        && key.front() != '['; // such a key line would read as a section line
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct FindCase {
    const char* name;
    // A std::string, since some rows hold NUL bytes: those use the s suffix, which keeps the full
    // length where a plain literal would end at the first NUL.
    std::string content;
    // No value means the key was not found; an empty string means it was found with nothing after
    // the equals sign. The comparison keeps the two apart.
    std::optional<std::string> value;
};

TEST(FindProfileValue, FileConventions)
{
    // The search settles on the first section of the right name: when that one lacks the key, a
    // later section of the same name is not consulted. Only one CR before the LF belongs to the
    // line break, so "0\r\r\n" yields "0\r".
    const FindCase cases[] = {
        {"plain", "[Setting]\nbChinese=0\n", "0"},
        {"crlf value has no CR", "[Setting]\r\nbChinese=0\r\n", "0"},
        {"no final newline", "[Setting]\nbChinese=0", "0"},
        {"blanks around names and value", " [ Setting ] \n\t bChinese \t=  0x10 \t\n", "0x10"},
        {"blanks inside the value stay", "[Setting]\nbChinese= 1 5 \n", "1 5"},
        {"case of names", "[SETTING]\nBCHINESE=0\n", "0"},
        {"case of non-ASCII bytes counts", "[Setting\xc3\x89]\nbChinese=0\n", std::nullopt},
        {"empty value", "[Setting]\nbChinese=\n", ""},
        {"other sections around", "[A]\nbChinese=7\n[Setting]\nx=1\nbChinese=0\n[B]\nbChinese=9\n", "0"},
        {"first duplicate key wins", "[Setting]\nbChinese=0\nbChinese=1\n", "0"},
        {"first duplicate section wins", "[Setting]\nx=1\n[setting]\nbChinese=0\n", std::nullopt},
        {"key before any section", "bChinese=0\n[Setting]\n", std::nullopt},
        {"key of another section", "[Setting]\n[Window]\nbChinese=0\n", std::nullopt},
        {"comment is no key", "[Setting]\n; bChinese=0\n#bChinese=0\n", std::nullopt},
        {"similar section name", "[Settings]\nbChinese=0\n", std::nullopt},
        {"similar key name", "[Setting]\nbChinese2=0\nb Chinese=0\n", std::nullopt},
        {"text after the section's bracket", "[Setting] ; main\nbChinese=0\n", "0"},
        {"unclosed bracket is no section", "[Setting]\n[Window\nbChinese=0\n", "0"},
        {"line without equals", "[Setting]\nbChinese\nbChinese=0\n", "0"},
        {"equals in the value", "[Setting]\nbChinese==0\n", "=0"},
        {"NUL and high bytes around", "\0\xff\n[Setting]\n\x80=\0\nbChinese=0\n\0"s, "0"},
        {"NUL inside the value", "[Setting]\nbChinese=1\0x\n"s, "1\0x"s},
        {"lone CR is line text", "[Setting]\nbChinese=0\r\r\n", "0\r"},
        {"empty file", "", std::nullopt},
        {"only line breaks", "\n\r\n\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindProfileValue(c.content, "Setting", "bChinese"), c.value) << c.name;
    }
}

TEST(FindProfileValue, LongLinesAreReadWhole)
{
    // Junk of this length stands both before the section and inside it, so a reader that cut lines
    // at a fixed size would fail here.
    const std::string longJunk(100000, 'j');
    const std::string longValue(5000, '7');
    const std::string content = longJunk + "\n[Setting]\n" + longJunk + "\nbChinese=" + longValue + "\n";
    EXPECT_EQ(FindProfileValue(content, "Setting", "bChinese"), longValue);
}

TEST(WithProfileValue, NewFileAndEmptyContent)
{
    EXPECT_EQ(WithProfileValue("", "Setting", "bChinese", "1"), "[Setting]\nbChinese=1\n");
    // The line break already in the text sets the style of the added lines; without one, as above,
    // it is a bare LF.
    EXPECT_EQ(WithProfileValue("\r\n", "Setting", "bChinese", "0"), "\r\n[Setting]\r\nbChinese=0\r\n");
}

// A last line that ends in a lone CR keeps it as part of its text when a line is added after it.
TEST(WithProfileValue, LoneCarriageReturnOfTheLastLineStays)
{
    // The added line must start after a full CRLF: a bare LF here would join the lone CR into one
    // line break, and Other would read back as "4".
    const std::string content = "[Setting]\r\nOther=4\r";
    const std::string written = WithProfileValue(content, "Setting", "bChinese", "1");
    EXPECT_EQ(FindProfileValue(written, "Setting", "Other"), "4\r");
    EXPECT_EQ(FindProfileValue(written, "Setting", "bChinese"), "1");
}

// The length of the longest common prefix and, in what is left, the longest common suffix.
std::pair<std::size_t, std::size_t> CommonEnds(const std::string& a, const std::string& b)
{
    const std::size_t limit = std::min(a.size(), b.size());
    std::size_t prefix = 0;
    while (prefix < limit && a[prefix] == b[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The suffix stops where the prefix ended, so no byte counts twice. For "xx" and "xxx" the
    // prefix is 2 and the suffix 0; counting 2 again would make the caller's unsigned subtraction
    // wrap.
    while (suffix < limit - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    return {prefix, suffix};
}

// Random files made of lines that look like sections, keys, comments and junk: after the write
// the value reads back, and the old and new bytes differ in one place only, no wider than the old
// value (a replacement) or nothing at all (an insertion).
TEST(WithProfileValue, ChangesOneSpanOfRandomFiles)
{
    const std::vector<std::string> pieces = {
        "[Setting]", "[setting]", " [ SETTING ] ", "[Other]",      "[Setting", "bChinese=0",  " BCHINESE = 25 ",
        "bChinese=", "bChinese",  "x=1",           "; bChinese=0", "",         "\0\xff\x80"s, "=",
        "[]",        "]"};
    const std::vector<std::string> endings = {"\n", "\r\n", ""};
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(20240);
    for (int round = 0; round < 3000; ++round) {
        std::string content;
        const int lines = std::uniform_int_distribution<int>(0, 8)(random);
        for (int i = 0; i < lines; ++i) {
            content += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
            content += endings[std::uniform_int_distribution<std::size_t>(0, 1)(random)];
        }
        // After a CRLF this leaves a lone CR, which then belongs to the last line's text.
        if (!content.empty() && std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            content.pop_back(); // no final newline
        }
        const std::optional<std::string> before = FindProfileValue(content, "Setting", "bChinese");
        const std::string written = WithProfileValue(content, "Setting", "bChinese", "1");

        EXPECT_EQ(FindProfileValue(written, "Setting", "bChinese"), "1") << testing::PrintToString(content);
        const auto [prefix, suffix] = CommonEnds(content, written);
        // For "[Setting]\nbChinese=0\n", 21 bytes, the prefix is 19 and the suffix 1, so one byte
        // was removed: the old "0".
        const std::size_t removed = content.size() - prefix - suffix;
        EXPECT_LE(removed, before ? before->size() : 0) << testing::PrintToString(content);
    }
}

TEST(IsWritableProfileEntry, TextsThatWouldBreakTheLineStructure)
{
    EXPECT_TRUE(IsWritableProfileEntry("Setting", "bChinese", "1"));
    EXPECT_TRUE(IsWritableProfileEntry("Setting", "bChinese", ""));
    // Each row would read back differently or is refused outright: "b=Chinese" would become key
    // "b", and the blank in " Setting" would be trimmed away.
    const std::string bad[][3] = {
        {"Set\nting", "bChinese", "1"},
        {"Setting", "bChi\rnese", "1"},
        {"Setting", "bChinese", "1\n[x]"},
        {"Set]ting", "bChinese", "1"},
        {"Setting", "b=Chinese", "1"},
        {"", "bChinese", "1"},
        {"Setting", "", "1"},
        {" Setting", "bChinese", "1"},
        {"Setting", "bChinese\t", "1"},
        {"Setting", "bChinese", "1\0"s},
        {"Setting", "[bChinese", "1"},
    };
    for (const auto& entry : bad) {
        EXPECT_FALSE(IsWritableProfileEntry(entry[0], entry[1], entry[2]))
            << testing::PrintToString(entry[0]) << " " << testing::PrintToString(entry[1]) << " "
            << testing::PrintToString(entry[2]);
    }
}

} // namespace

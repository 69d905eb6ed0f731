// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFile.h"

#include "platform/ProfileFileStore.h"
#include "tests/settings/ScratchFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace brimsol_test;

constexpr std::size_t kBuffer = 2048;

// The default is a text that the test files do not use as a value, so a missing key can be told
// from a key with an empty value.
std::string ReadValue(const std::string& file, const std::string& defaultValue = "<default>")
{
    return GetPrivateProfileString("Setting", "bChinese", defaultValue, kBuffer, file);
}

struct GoldenCase {
    const char* fixture;
    const char* valueBefore; // nullptr: the key is not found
};

// Each fixture is written with bChinese=1 and compared byte for byte with its .expected.ini.
TEST(WritePrivateProfileString, FixturesAfterAWrite)
{
    const GoldenCase cases[] = {
        {"lf_value_zero", "0"},
        {"crlf_other_sections", "0"},
        {"no_final_newline", "0"},
        {"key_missing", nullptr},
        {"section_missing", nullptr},
        {"section_missing_crlf", nullptr},
        {"section_header_only", nullptr},
        {"duplicate_sections", nullptr},
        {"duplicate_keys", "0"},
        {"mixed_case_blanks", "0"},
        {"empty_value", ""},
        {"commented_key", nullptr},
        {"junk_lines", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ScratchFolder scratch;
        const std::string file = scratch / "calc.ini";
        WriteBytes(file, Fixture(std::string(c.fixture) + ".ini"));

        EXPECT_EQ(ReadValue(file), c.valueBefore ? c.valueBefore : "<default>");
        ASSERT_TRUE(WritePrivateProfileString("Setting", "bChinese", "1", file));
        EXPECT_EQ(ReadBytes(file), Fixture(std::string(c.fixture) + ".expected.ini"));
        // Reading back shows that the write changed the same line that a read finds. With
        // duplicate keys, a write to the other line would leave the old 0 here.
        EXPECT_EQ(ReadValue(file), "1");
    }
}

TEST(WritePrivateProfileString, CreatesAMissingFileWithLineFeeds)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    ASSERT_TRUE(WritePrivateProfileString("Setting", "bChinese", "1", file));
    EXPECT_EQ(ReadBytes(file), "[Setting]\nbChinese=1\n");
    ASSERT_TRUE(WritePrivateProfileString("Setting", "bChinese", "0", file));
    EXPECT_EQ(ReadBytes(file), "[Setting]\nbChinese=0\n");
}

TEST(WritePrivateProfileString, RefusesTextsThatWouldAddLines)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    WriteBytes(file, "[Setting]\nbChinese=0\n");
    // Written as it stands, this value would end the key line and start a section [Other]. The
    // call returns false and the file keeps its old bytes.
    EXPECT_FALSE(WritePrivateProfileString("Setting", "bChinese", "1\n[Other]", file));
    EXPECT_EQ(ReadBytes(file), "[Setting]\nbChinese=0\n");
}

TEST(WritePrivateProfileString, KeepsEveryByteOfALargeDamagedFile)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    // Binary junk with NUL bytes and lines far longer than the value buffer, on both sides of the
    // key, filling the file almost to the largest size that is still read.
    const std::size_t junkSize = (kMaxProfileFileSize - 64) / 2;
    std::string junk;
    junk.reserve(junkSize);
    for (std::size_t i = 0; junk.size() < junkSize; ++i) {
        // The factor is odd, so 256 steps in a row produce each byte value once, NUL included. The
        // pattern is fixed, so a failure can be repeated.
        junk += static_cast<char>((i * 7919u) % 256u);
    }
    // The line feed in front ends the last junk line; without it the section header would not
    // start a line of its own.
    const std::string before = junk + "\n[Setting]\nbChinese=0\n" + junk;
    WriteBytes(file, before);

    EXPECT_EQ(ReadValue(file), "0");
    ASSERT_TRUE(WritePrivateProfileString("Setting", "bChinese", "1", file));
    // Compared with == inside EXPECT_TRUE, so that a failure does not print two huge binary texts.
    EXPECT_TRUE(ReadBytes(file) == junk + "\n[Setting]\nbChinese=1\n" + junk);
}

TEST(GetPrivateProfileString, ValueIsCutToTheBuffer)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    const std::string longValue(3000, '5');
    WriteBytes(file, "[Setting]\nbChinese=" + longValue + "\n");
    // The size counts a place for the terminator, so 2048 returns at most 2047 characters and 4
    // returns three, "555".
    EXPECT_EQ(GetPrivateProfileString("Setting", "bChinese", "", kBuffer, file), longValue.substr(0, kBuffer - 1));
    EXPECT_EQ(GetPrivateProfileString("Setting", "bChinese", "", 4, file), "555");
    // The default is cut in the same way as a value: "default" becomes "def" at size 4.
    EXPECT_EQ(GetPrivateProfileString("Setting", "absent", "default", 4, file), "def");
    EXPECT_EQ(GetPrivateProfileString("Setting", "bChinese", "", 0, file), "");
}

// Whatever is at the path, reading gives the default and leaves it exactly as it was.
TEST(GetPrivateProfileString, DefaultForAnythingThatIsNoReadableFile)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "folder.ini");
    std::filesystem::create_symlink(scratch / "absent.ini", scratch / "dangling.ini");
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so a plain
    // open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((scratch / "pipe.ini").c_str(), 0666), 0);
    for (const char* name : {"absent.ini", "folder.ini", "dangling.ini", "pipe.ini"}) {
        EXPECT_EQ(ReadValue(scratch / name), "<default>") << name;
    }
    EXPECT_EQ(ReadValue(""), "<default>");
    // Neither absent.ini nor the target of the dangling link may appear after the reads.
    EXPECT_EQ(scratch.Names(), (std::set<std::string>{"folder.ini", "dangling.ini", "pipe.ini"}));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path() / "folder.ini"));
}

TEST(GetPrivateProfileString, UnreadableFileGivesTheDefault)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    WriteBytes(file, "[Setting]\nbChinese=0\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_write);
    // Root can read a file whatever its mode, so the check runs without privileges. A result of 0
    // means that the comparison held.
    EXPECT_EQ(RunUnprivileged([&] { return ReadValue(file) == "<default>"; }), 0);
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    // The control run: the same user reads the value once the mode allows it, so the default
    // before came from the file's mode and not from a folder out of reach.
    EXPECT_EQ(RunUnprivileged([&] { return ReadValue(file) == "0"; }), 0);
}

TEST(GetPrivateProfileString, ReadingChangesNothing)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    const std::string bytes = Fixture("crlf_other_sections.ini");
    WriteBytes(file, bytes);
    // Taken after the file is written and before the first read, so that even a rewrite with the
    // same bytes can show as a changed time.
    const auto stamp = std::filesystem::last_write_time(file);
    EXPECT_EQ(ReadValue(file), "0");
    EXPECT_EQ(GetPrivateProfileString("Absent", "bChinese", "", kBuffer, file), "");
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
    EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
}

} // namespace

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/IniFile.h"

#include "platform/Exceptions.h"
#include "platform/IntegerText.h"

#include "tests/settings/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace brimsol_test;

struct BoolCase {
    const char* valueLine; // the whole key line, or nullptr for no key at all
    // Two equal columns mean that the text was converted; true followed by false means that each
    // call returned its own default.
    bool withDefaultTrue;
    bool withDefaultFalse;
};

// Reading with both defaults tells a converted value from a failed conversion.
TEST(TIniFileReadBool, ValueTable)
{
    // Hexadecimal texts may use all 32 bits and decimal ones must fit the signed range: $FFFFFFFF
    // converts, but $100000000 needs a 33rd bit and 2147483648 is one too large. A sign is
    // accepted before decimal digits, not before a hexadecimal prefix.
    const BoolCase cases[] = {
        // missing key and empty value: the default
        {nullptr, true, false},
        {"bChinese=", true, false},
        {"bChinese=   ", true, false},
        // texts that convert to zero
        {"bChinese=0", false, false},
        {"bChinese=00", false, false},
        {"bChinese=0x0", false, false},
        {"bChinese=-0", false, false},
        {"bChinese=+0", false, false},
        {"bChinese=$0", false, false},
        {"bChinese=X00", false, false},
        {"bChinese= 0 ", false, false},
        // texts that convert to non-zero
        {"bChinese=1", true, true},
        {"bChinese=2", true, true},
        {"bChinese=-1", true, true},
        {"bChinese=+7", true, true},
        {"bChinese=0x10", true, true},
        {"bChinese=0XaB", true, true},
        {"bChinese=$FF", true, true},
        {"bChinese=$ff", true, true},
        {"bChinese=x1", true, true},
        {"bChinese=2147483647", true, true},
        {"bChinese=-2147483648", true, true},
        {"bChinese=$FFFFFFFF", true, true},
        {"bChinese=0x00000000FFFFFFFF", true, true},
        {"bChinese=0000000000000000000001", true, true},
        // texts that are no 32-bit integer: the default
        {"bChinese=true", true, false},
        {"bChinese=false", true, false},
        {"bChinese=yes", true, false},
        {"bChinese=1.5", true, false},
        {"bChinese=0.0", true, false},
        {"bChinese=1e3", true, false},
        {"bChinese=1 2", true, false},
        {"bChinese=0b1", true, false},
        {"bChinese=0x", true, false},
        {"bChinese=$", true, false},
        {"bChinese=+", true, false},
        {"bChinese=-", true, false},
        {"bChinese=--1", true, false},
        {"bChinese=-0x1", true, false},
        {"bChinese=+$1", true, false},
        {"bChinese=$G", true, false},
        {"bChinese=2147483648", true, false},
        {"bChinese=-2147483649", true, false},
        {"bChinese=99999999999999999999", true, false},
        {"bChinese=$100000000", true, false},
        {"bChinese=\"0\"", true, false},
        {"bChinese=\xef\xbc\x90", true, false}, // a full-width zero
    };
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    for (const auto& c : cases) {
        // The row without the key still writes another key, so the section exists and only the key
        // is missing.
        const std::string line = c.valueLine ? c.valueLine : "other=0";
        WriteBytes(file, "[Setting]\n" + line + "\n");
        // A new object for each row keeps anything read for an earlier row out of this one.
        const TIniFile ini(file);
        EXPECT_EQ(ini.ReadBool("Setting", "bChinese", true), c.withDefaultTrue) << line;
        EXPECT_EQ(ini.ReadBool("Setting", "bChinese", false), c.withDefaultFalse) << line;
    }
}

TEST(TIniFileReadBool, MissingFileOrSectionGivesTheDefault)
{
    ScratchFolder scratch;
    // The key stands in another section with the value 0. A lookup that ignored sections would
    // return false even where the default is true.
    WriteBytes(scratch / "other.ini", "[Window]\nbChinese=0\n");
    for (const std::string name : {"absent.ini", "other.ini"}) {
        const TIniFile ini(scratch / name);
        EXPECT_TRUE(ini.ReadBool("Setting", "bChinese", true)) << name;
        EXPECT_FALSE(ini.ReadBool("Setting", "bChinese", false)) << name;
    }
    // Looking for a setting in absent.ini must not create that file.
    EXPECT_EQ(scratch.Names(), std::set<std::string>{"other.ini"});
}

// Only the first 2047 characters of a value are read.
TEST(TIniFileReadBool, ValueBeyondTheBufferIsCut)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    // One place of the buffer is not available for text, so with these zeros the 1 is the last
    // character that is still read, number 2047.
    const std::string zeros(TIniFile::kValueBufferSize - 2, '0');
    WriteBytes(file, "[Setting]\nbChinese=" + zeros + "1\n");
    EXPECT_TRUE(TIniFile(file).ReadBool("Setting", "bChinese", false));
    // One more zero moves the 1 to position 2048. Only zeros are left to convert, so the result is
    // false although the default is true.
    WriteBytes(file, "[Setting]\nbChinese=" + zeros + "01\n");
    EXPECT_FALSE(TIniFile(file).ReadBool("Setting", "bChinese", true));
}

TEST(TextToInt32, ExactValues)
{
    // Hexadecimal digits give the bit pattern, so $80000000 is the smallest integer and $FFFFFFFF
    // is -1. Leading blanks and tabs are skipped, but a trailing blank makes the text invalid.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"  42", 42},
        {"\t-17", -17},
        {"$FF", 255},
        {"0x7fffffff", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"42 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(TextToInt32(text), value) << '"' << text << '"';
    }
}

TEST(TIniFileWriteBool, WritesOneOrZero)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    TIniFile ini(file);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())); // making it touches no file
    ini.WriteBool("Setting", "bChinese", false);
    EXPECT_EQ(ReadBytes(file), "[Setting]\nbChinese=0\n");
    // The second write replaces the value in place; a second key line or section would show in the
    // exact comparison.
    ini.WriteBool("Setting", "bChinese", true);
    EXPECT_EQ(ReadBytes(file), "[Setting]\nbChinese=1\n");
}

TEST(TIniFileWriteBool, FailureNamesTheFile)
{
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
    // A folder under the file's name makes the write fail even for root, whom permission bits
    // would not stop.
    std::filesystem::create_directory(file);
    TIniFile ini(file);
    try {
        ini.WriteBool("Setting", "bChinese", true);
        FAIL() << "no failure";
    } catch (const EIniFileException& failure) {
        EXPECT_EQ(failure.Message, "Unable to write to " + file);
    }
    // The failed write must not remove the folder or put a file in its place.
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

} // namespace

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/HelpFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both layouts: beside the executable (portable), and the data folder relative to the
// executable's folder (system, /usr/bin -> /usr/share/brimsol), wherever the tree was unpacked.
TEST(HelpFilePath, BesideTheProgramOrInTheDataFolder)
{
    // The .chm takes the program's name, with an extension replaced: pool.bin gives pool.chm. A
    // relative data folder starts from the program's folder and is folded, so /opt/pool/bin/./
    // with ../share/brimsol gives /opt/pool/share/brimsol; an absolute one replaces that folder.
    const struct {
        const char* exeName;
        const char* dataFolder;
        const char* expected;
    } cases[] = {
        {"/home/u/.local/opt/brimsol/brimsol", "", "/home/u/.local/opt/brimsol/brimsol.chm"},
        {"/home/u/my $tools/pool.bin", "", "/home/u/my $tools/pool.chm"},
        {"/usr/bin/brimsol", "../share/brimsol", "/usr/share/brimsol/brimsol.chm"},
        {"/usr/local/bin/brimsol", "../share/brimsol", "/usr/local/share/brimsol/brimsol.chm"},
        {"/tmp/unpacked/usr/bin/brimsol", "../share/brimsol", "/tmp/unpacked/usr/share/brimsol/brimsol.chm"},
        {"/opt/pool/bin/./brimsol", "../share/brimsol", "/opt/pool/share/brimsol/brimsol.chm"},
        {"/usr/bin/brimsol", "/srv/brimsol/help", "/srv/brimsol/help/brimsol.chm"},
        {"/opt/水池/bin/计算器", "../share/brimsol", "/opt/水池/share/brimsol/计算器.chm"},
    };
    for (const auto& c : cases) {
        // A failed row does not stop the loop, so the message names its inputs.
        EXPECT_EQ(HelpFilePath(c.exeName, c.dataFolder), c.expected)
            << "program: " << c.exeName << ", data folder: " << c.dataFolder;
    }
}

TEST(HtmlHelpStartPage, IsInTheFolderHelpBesideTheHelpFile)
{
    // The help file's name is dropped; spaces and $ stay unescaped, as in any plain path.
    EXPECT_EQ(HtmlHelpStartPage("/usr/share/brimsol/brimsol.chm"), "/usr/share/brimsol/help/index.html");
    EXPECT_EQ(HtmlHelpStartPage("/home/u/my $tools/brimsol.chm"), "/home/u/my $tools/help/index.html");
}

} // namespace

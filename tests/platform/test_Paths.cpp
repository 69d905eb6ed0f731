// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Paths.h"

#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using brimsol_test::ScratchFolder;
using brimsol_test::WriteBytes;

struct ExtCase {
    const char* path;
    const char* ext;
    const char* expected;
};

// The settings and help files beside the executable, with both kinds of separator.
TEST(ChangeFileExt, ReplacesOnlyTheLastExtensionOfTheFileName)
{
    // The extension begins at the last dot behind the last slash, backslash or colon. In
    // "/opt/pool.data/calc" the dot belongs to the folder, so .ini is appended. A name that is all
    // extension, such as ".calc", is replaced whole.
    const ExtCase cases[] = {
        {R"(C:\Tools\pool.data\Calc.exe)", ".ini", R"(C:\Tools\pool.data\Calc.ini)"},
        {R"(C:\Tools\Calc.old.exe)", ".ini", R"(C:\Tools\Calc.old.ini)"},
        {R"(C:\Tools\Calc)", ".ini", R"(C:\Tools\Calc.ini)"},
        {"C:/Tools/pool.data/Calc.exe", ".ini", "C:/Tools/pool.data/Calc.ini"},
        {"C:/Tools/Calc.old.exe", ".ini", "C:/Tools/Calc.old.ini"},
        {"C:/Tools/Calc", ".ini", "C:/Tools/Calc.ini"},
        {"/opt/pool.data/calc", ".ini", "/opt/pool.data/calc.ini"},
        {"/home/u/calc.old.bin", ".ini", "/home/u/calc.old.ini"},
        {"/usr/bin/brimsol", ".chm", "/usr/bin/brimsol.chm"},
        {"/opt/calc.exe", ".chm", "/opt/calc.chm"},
        {"C:Calc", ".ini", "C:Calc.ini"},
        {"C:Calc.exe", ".ini", "C:Calc.ini"},
        {"pool.data:calc", ".ini", "pool.data:calc.ini"},
        {"/opt/pool.d/", ".ini", "/opt/pool.d/.ini"},
        {"calc.", ".ini", "calc.ini"},
        {"/home/u/.calc", ".ini", "/home/u/.ini"},
        {"", ".ini", ".ini"},
        {"/opt/水池.数据/计算器", ".ini", "/opt/水池.数据/计算器.ini"},
        {"/opt/计算.程序", ".ini", "/opt/计算.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.expected) << "path: " << c.path;
    }
}

TEST(FolderOf, SplitsAtTheLastSlash)
{
    // The folder keeps its final slash, so folder and name joined give the path again, and a path
    // without a slash has an empty folder.
    const struct {
        std::string path, folder, name;
    } cases[] = {
        {"/usr/lib/brimsol/brimsol.chm", "/usr/lib/brimsol/", "brimsol.chm"},
        {"brimsol.ini", "", "brimsol.ini"},
        {"/brimsol.ini", "/", "brimsol.ini"},
        {"/home/u/.config/", "/home/u/.config/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(NameOf(c.path), c.name) << c.path;
    }
}

TEST(ExeName, IsTheRunningExecutableUnlessOverridden)
{
    const std::string kernel = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(ExeName(), kernel);
    EXPECT_TRUE(FileExists(ExeName()));
    // Ties the test to the name of its program: building it under another name makes this line
    // fail.
    EXPECT_EQ(std::filesystem::path(ExeName()).filename(), "test_paths");

    OverrideExeNameForTests("/opt/pool.data/calc");
    EXPECT_EQ(ExeName(), "/opt/pool.data/calc");
    // An empty name ends the override. Without this call later tests in the same process would
    // still see the invented path.
    OverrideExeNameForTests("");
    EXPECT_EQ(ExeName(), kernel);
}

// An upgrade replaces the executable while the program runs: ExeName stays the path it started
// from, not the kernel's later "<path> (deleted)". A copy of this test program runs this test
// again; there it replaces its own file and looks.
TEST(ExeName, StaysThePathItStartedFromWhenTheFileIsReplaced)
{
    constexpr const char* kStartedAs = "BRIMSOL_TEST_STARTED_AS";
    // The variable is set only in the child, so it tells the copy from the first run and also
    // carries the path of the copy.
    if (const char* startedAs = std::getenv(kStartedAs)) {
        // The old file is removed before the new one is written, because Linux refuses to open a
        // running executable for writing. The process keeps running from the removed file.
        std::filesystem::remove(startedAs);
        WriteBytes(startedAs, "new version");
        EXPECT_EQ(std::filesystem::read_symlink("/proc/self/exe").string(), std::string(startedAs) + " (deleted)");
        // Nothing in this branch asks for ExeName before the file is replaced, so simply reading
        // the link at this first call would give the "(deleted)" name.
        EXPECT_EQ(ExeName(), startedAs);
        return;
    }
    ScratchFolder scratch;
    const std::string copy = scratch / "calc";
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    const pid_t child = fork();
    if (child == 0) {
        setenv(kStartedAs, copy.c_str(), 1);
        // The filter repeats the name of this test, so the two must be changed together. Otherwise
        // the child finds no test to run and leaves the copy as it was.
        execl(copy.c_str(), copy.c_str(), "--gtest_filter=ExeName.StaysThePathItStartedFromWhenTheFileIsReplaced",
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child at once, so it neither carries on with
        // the parent's tests nor runs the destructor of the scratch folder.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Proves that the child really went through the replacement; an exit status of 0 alone would
    // also come from a run that matched no test.
    EXPECT_EQ(brimsol_test::ReadBytes(copy), "new version");
}

TEST(FileExists, EntryThatIsNotAFolder)
{
    ScratchFolder scratch;
    WriteBytes(scratch / "calc.chm", "help");
    std::filesystem::create_directory(scratch / "folder.chm");
    std::filesystem::create_symlink(scratch / "calc.chm", scratch / "link.chm");
    std::filesystem::create_symlink(scratch / "absent.chm", scratch / "dangling.chm");
    std::filesystem::create_symlink(scratch / "folder.chm", scratch / "folderlink.chm");

    struct Case {
        std::string path;
        bool exists;
    };
    // Links are judged by their target: one to a file counts, one to a folder or to nothing does
    // not. A device such as /dev/null counts too. The path with the NUL byte would name calc.chm
    // if it were cut there, so it has to be refused as a whole.
    const Case cases[] = {
        {scratch / "calc.chm", true},
        {scratch / "link.chm", true},
        {"/dev/null", true},
        {scratch / "absent.chm", false},
        {scratch / "folder.chm", false},
        {scratch / "dangling.chm", false},
        {scratch / "folderlink.chm", false},
        {scratch / "calc.chm/", false},
        {scratch / "CALC.CHM", false},
        {std::string(scratch / "calc.chm") + std::string(1, '\0') + "x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << "path: " << c.path;
    }
}

// The per-user folder is opened once: once it is ready, another folder put at its path (the
// first renamed away) changes nothing for the file reached through the folder opened. Opening
// for reading creates nothing.
TEST(PrivateFolder, FilesAreReachedThroughTheFolderOpened)
{
    ScratchFolder scratch;
    const std::string home = scratch / "home";
    const std::string folder = home + "/.config/brimsol";
    const std::string moved = home + "/.config/moved";
    std::filesystem::create_directory(home);
    std::filesystem::permissions(home, std::filesystem::perms(0755));
    EXPECT_EQ(OpenPrivateFolder(folder, home).state, TPrivateFolder::NotCreated);
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));

    TOpenedFolder opened = PreparePrivateFolder(folder, home);
    ASSERT_EQ(opened.state, TPrivateFolder::Ready);
    std::filesystem::rename(folder, moved);
    std::filesystem::create_directory(folder);
    const TProfileFilePlace place(folder + "/calc.ini",
                                  std::make_shared<const TFileDescriptor>(std::move(opened.folder)));
    ASSERT_TRUE(ReplaceProfileFile(place, [](const std::string&) { return std::string("[Setting]\nbChinese=0\n"); }));
    EXPECT_TRUE(ProfileFileExists(place));
    std::string content;
    EXPECT_TRUE(ReadProfileFile(place, content));
    EXPECT_EQ(content, "[Setting]\nbChinese=0\n");
    EXPECT_EQ(brimsol_test::ReadBytes(moved + "/calc.ini"), "[Setting]\nbChinese=0\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace

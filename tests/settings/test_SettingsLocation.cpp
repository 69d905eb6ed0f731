// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the settings go, in the layout this program is built for (BRIMSOL_TEST_SYSTEM_LAYOUT):
// the portable layout writes beside the program whenever it may, the system layout never does.
// Both keep the per-user copy in a folder that is the user's alone.

#include "settings/IniDatas.h"

#include "platform/Paths.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef BRIMSOL_TEST_SYSTEM_LAYOUT
#error "BRIMSOL_TEST_SYSTEM_LAYOUT names the layout the settings library was built for"
#endif

namespace {

using namespace brimsol_test;

constexpr bool kSystemLayout = BRIMSOL_TEST_SYSTEM_LAYOUT != 0;
const std::string kEnglish = "[Setting]\nbChinese=0\n";

uid_t OwnerOf(const std::string& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

// Another user makes `link` a symbolic link to `target`.
bool PlantLinkAsTheOtherUser(const std::string& target, const std::string& link)
{
    return RunAs(kOtherUid, kOtherGid, [&] { return symlink(target.c_str(), link.c_str()) == 0; }) == 0;
}

// A program in a folder of its own; the user's home and the other files lie beside that folder.
class SettingsLocationTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(program);
        std::filesystem::create_directory(scratch / "errors");
        std::filesystem::permissions(scratch / "errors", std::filesystem::perms(0777));
        OverrideExeNameForTests(program + "/brimsol");
    }
    void TearDown() override { OverrideExeNameForTests(""); }

    // One run that chooses English and ends, as `uid`, with HOME as given; true when it
    // started in Chinese (the default).
    int RunEnglish(uid_t uid, gid_t gid, const char* homeVariable)
    {
        return RunAsWith(uid, gid, homeVariable, nullptr, errors, [] {
            TIniDatas datas;
            const bool wasChinese = datas.bChinese == 1;
            datas.bChinese = 0;
            return wasChinese;
        });
    }

    ScratchFolder scratch;
    const std::string program = scratch / "program";
    const std::string beside = program + "/brimsol.ini";
    const std::string home = scratch / "home";
    const std::string copy = home + "/.config/brimsol/brimsol.ini";
    const std::string errors = scratch / "errors/stderr";
};

// A program folder the user may write: the portable layout keeps the choice there; the system
// layout keeps it in the user's copy, and without a configuration folder writes nothing at all.
TEST_F(SettingsLocationTest, LayoutDecidesWhereTheChoiceGoes)
{
    std::filesystem::create_directory(home);
    ASSERT_EQ(chown(home.c_str(), geteuid(), getegid()), 0);
    for (const bool withHome : {true, false}) {
        SCOPED_TRACE(withHome ? "HOME set" : "HOME unset");
        std::filesystem::remove(beside);
        std::filesystem::remove_all(home + "/.config");
        EXPECT_EQ(RunEnglish(geteuid(), getegid(), withHome ? home.c_str() : nullptr), 0);
        if (!kSystemLayout) {
            EXPECT_EQ(ReadBytes(errors), "");
            EXPECT_EQ(ReadBytes(beside), kEnglish);
            EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
        } else if (withHome) {
            EXPECT_EQ(ReadBytes(errors), "");
            EXPECT_FALSE(std::filesystem::exists(beside));
            EXPECT_EQ(ReadBytes(copy), kEnglish);
            EXPECT_EQ(ModeOf(home + "/.config/brimsol"), 0700u);
        } else {
            EXPECT_EQ(ReadBytes(errors), "Unable to write to " + beside + "\n");
            EXPECT_FALSE(std::filesystem::exists(beside));
            EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
        }
    }
}

// The per-user folder must be the user's alone. The program folder is shut to the user, so both
// layouts keep the choice in the copy. Another user has planted the copy's name as a link to the
// user's own ~/.bashrc wherever they could; it is never written.
TEST_F(SettingsLocationTest, PerUserFolderMustBeTheUsersAlone)
{
    const bool root = geteuid() == 0;
    const uid_t user = root ? kNobodyUid : geteuid();
    const gid_t group = root ? kNoGroupGid : getegid();
    const std::string folder = home + "/.config/brimsol";
    const std::string bashrc = home + "/.bashrc";
    const std::string elsewhere = scratch / "elsewhere";
    enum class Setup { OpenToOthers, LinkToAnotherUsersFolder, AnotherUsersFolder };
    struct Case {
        const char* name;
        Setup setup;
        bool needsRoot;
        std::string errors;
    };
    const Case cases[] = {
        {"the user's folder open to others", Setup::OpenToOthers, false,
         folder + " was open to other users: it is now yours alone (mode 0700)\n"},
        {"a link to another user's folder anyone may write", Setup::LinkToAnotherUsersFolder, true,
         "Unable to write to " + folder + "\n"},
        {"another user's folder", Setup::AnotherUsersFolder, true, "Unable to write to " + folder + "\n"},
    };
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::printf("skipped row \"%s\": needs root to make another user's folder\n", c.name);
            continue;
        }
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(home + "/.config");
        WriteBytes(bashrc, "# the user's own\n");
        ASSERT_EQ(chown(home.c_str(), user, group), 0);
        ASSERT_EQ(chown((home + "/.config").c_str(), user, group), 0);
        ASSERT_EQ(chown(bashrc.c_str(), user, group), 0);
        switch (c.setup) {
        case Setup::OpenToOthers:
            std::filesystem::create_directory(folder);
            ASSERT_EQ(chown(folder.c_str(), user, group), 0);
            ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
            break;
        case Setup::LinkToAnotherUsersFolder:
            std::filesystem::create_directory(elsewhere);
            ASSERT_EQ(chown(elsewhere.c_str(), kOtherUid, kOtherGid), 0);
            ASSERT_EQ(chmod(elsewhere.c_str(), 0777), 0);
            ASSERT_TRUE(PlantLinkAsTheOtherUser(bashrc, elsewhere + "/brimsol.ini"));
            std::filesystem::create_directory_symlink(elsewhere, folder);
            ASSERT_EQ(lchown(folder.c_str(), user, group), 0);
            break;
        case Setup::AnotherUsersFolder:
            std::filesystem::create_directory(folder);
            ASSERT_EQ(chown(folder.c_str(), kOtherUid, kOtherGid), 0);
            ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
            ASSERT_TRUE(PlantLinkAsTheOtherUser(bashrc, folder + "/brimsol.ini"));
            break;
        }
        std::filesystem::permissions(program, std::filesystem::perms(0555));
        EXPECT_EQ(RunEnglish(user, group, home.c_str()), 0);
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        EXPECT_EQ(ReadBytes(errors), c.errors);
        EXPECT_EQ(ReadBytes(bashrc), "# the user's own\n");
        EXPECT_FALSE(std::filesystem::exists(beside));
        if (c.setup == Setup::OpenToOthers) {
            EXPECT_EQ(ModeOf(folder), 0700u);
            EXPECT_EQ(ReadBytes(copy), kEnglish);
        }
    }
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
}

// The folders between the home folder and the per-user one must be the user's or root's and
// writable by nobody else, as OpenSSH wants the folders above a key: whoever may change one could
// swap the per-user folder for one of theirs. Where one is not, the copy is neither read (a copy
// there holding English is not what the run starts with) nor written, and one line names that
// folder and why; the run still ends normally.
TEST_F(SettingsLocationTest, FoldersOnTheWayFromTheHomeMustBeTheUsersOrRoots)
{
    const bool root = geteuid() == 0;
    const uid_t user = root ? kNobodyUid : geteuid();
    const gid_t group = root ? kNoGroupGid : getegid();
    const std::string config = home + "/.config";
    struct Case {
        const char* name;
        std::string changed; // the folder set up as the row says
        mode_t mode;
        bool anotherUsers;
        std::string why;
    };
    const Case cases[] = {
        {"~/.config that its group may write", config, 0775, false, "may be written by others"},
        {"~/.config that anyone may write", config, 0777, false, "may be written by others"},
        {"a home folder that anyone may write", home, 0777, false, "may be written by others"},
        {"another user's ~/.config", config, 0755, true, "belongs to another user"},
    };
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsers && !root) {
            std::printf("skipped row \"%s\": needs root to make another user's folder\n", c.name);
            continue;
        }
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(config + "/brimsol");
        WriteBytes(copy, kEnglish);
        for (const std::string& path : {home, config, config + "/brimsol", copy}) {
            ASSERT_EQ(chown(path.c_str(), user, group), 0);
        }
        ASSERT_EQ(chmod((config + "/brimsol").c_str(), 0700), 0);
        if (c.anotherUsers) {
            ASSERT_EQ(chown(c.changed.c_str(), kOtherUid, kOtherGid), 0);
        }
        ASSERT_EQ(chmod(c.changed.c_str(), c.mode), 0);
        std::filesystem::permissions(program, std::filesystem::perms(0555));
        EXPECT_EQ(RunEnglish(user, group, home.c_str()), 0); // started in Chinese: the copy was not read
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        EXPECT_EQ(ReadBytes(errors), "Unable to write to " + copy + ": " + c.changed + " " + c.why + "\n");
        EXPECT_EQ(ReadBytes(copy), kEnglish);
        EXPECT_FALSE(std::filesystem::exists(beside));
    }
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
}

// Another user who may write ~/.config (a misconfigured home) keeps exchanging the user's
// ~/.config/brimsol with a link to a folder of his own, whose brimsol.ini is his link to the
// user's ~/.bashrc (renameat2 with RENAME_EXCHANGE, in a loop). Run after run ends while he does:
// not one of them writes into ~/.bashrc.
TEST_F(SettingsLocationTest, SwappedPerUserFolderIsNeverWrittenThrough)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as the user and as another user";
    }
    constexpr int kRuns = 150;
    const std::string config = home + "/.config";
    const std::string folder = config + "/brimsol";
    const std::string decoy = config + "/decoy";
    const std::string bashrc = home + "/.bashrc";
    const std::string theirs = scratch / "theirs";
    const std::string bashrcBytes = "# the user's own\n";
    std::filesystem::create_directories(folder);
    WriteBytes(bashrc, bashrcBytes);
    for (const std::string& path : {home, config, folder, bashrc}) {
        ASSERT_EQ(chown(path.c_str(), kNobodyUid, kNoGroupGid), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(bashrc.c_str(), 0600), 0);
    ASSERT_EQ(chmod(config.c_str(), 0777), 0);
    std::filesystem::create_directory(theirs);
    ASSERT_EQ(chown(theirs.c_str(), kOtherUid, kOtherGid), 0);
    ASSERT_TRUE(PlantLinkAsTheOtherUser(bashrc, theirs + "/brimsol.ini"));
    ASSERT_TRUE(PlantLinkAsTheOtherUser(theirs, decoy));

    const pid_t swapper = fork();
    if (swapper == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kOtherGid) != 0 || setuid(kOtherUid) != 0) {
            _exit(100);
        }
        for (;;) {
            (void)renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE);
        }
    }
    std::filesystem::permissions(program, std::filesystem::perms(0555));
    const int status = RunAsWith(kNobodyUid, kNoGroupGid, home.c_str(), nullptr, errors, [] {
        for (int run = 0; run < kRuns; ++run) {
            TIniDatas datas;
        }
        return true;
    });
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(bashrc), bashrcBytes);
    std::string expected;
    for (int run = 0; run < kRuns; ++run) {
        expected += "Unable to write to " + copy + ": " + config + " may be written by others\n";
    }
    EXPECT_EQ(ReadBytes(errors), expected);
}

// Root started with a user's HOME (as `sudo -E` does) creates nothing in it, so the user keeps
// their folders; a copy the user already has is still read, and left as it is. The portable
// program writes beside itself, which root may; the system one has nowhere to write.
TEST_F(SettingsLocationTest, RootWithAUsersHomeCreatesNothingThere)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    std::filesystem::create_directory(home);
    ASSERT_EQ(chown(home.c_str(), kOtherUid, kOtherGid), 0);
    for (const bool userHasACopy : {false, true}) {
        SCOPED_TRACE(userHasACopy ? "the user has a copy" : "the user has no configuration folder");
        std::filesystem::remove(beside);
        std::filesystem::remove_all(home + "/.config");
        if (userHasACopy) {
            ASSERT_EQ(RunAs(kOtherUid, kOtherGid,
                            [&] {
                                std::filesystem::create_directories(home + "/.config/brimsol");
                                WriteBytes(copy, kEnglish);
                                return true;
                            }),
                      0);
        }
        // Started in English when it reads the user's copy, which the system layout does.
        const bool readsTheCopy = kSystemLayout && userHasACopy;
        EXPECT_EQ(RunEnglish(0, 0, home.c_str()), readsTheCopy ? 1 : 0);
        if (!kSystemLayout) {
            EXPECT_EQ(ReadBytes(errors), "");
            EXPECT_EQ(ReadBytes(beside), kEnglish);
        } else {
            EXPECT_EQ(ReadBytes(errors),
                      "Unable to write to " + (userHasACopy ? home + "/.config/brimsol" : copy) + "\n");
            EXPECT_FALSE(std::filesystem::exists(beside));
        }
        if (userHasACopy) {
            EXPECT_EQ(ReadBytes(copy), kEnglish);
            EXPECT_EQ(OwnerOf(copy), kOtherUid);
        } else {
            EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
        }
        EXPECT_EQ(OwnerOf(home), kOtherUid);
    }
}

} // namespace

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace brimsol_test;

const std::string kOld = "[Setting]\r\nbChinese=0\r\n; kept\r\n";
const std::string kNew = "[Setting]\r\nbChinese=1\r\n; kept\r\n";

// The steps of replacing content, in order; a new file skips the flush.
const std::vector<ProfileFileStep> kWriteSteps = {
    ProfileFileStep::ReadOld,       ProfileFileStep::CreateTemporary, ProfileFileStep::WriteTemporary,
    ProfileFileStep::SyncTemporary, ProfileFileStep::SetPermissions,  ProfileFileStep::CloseTemporary,
    ProfileFileStep::Rename,
};
const std::vector<ProfileFileStep> kNewFileSteps = {
    ProfileFileStep::ReadOld,        ProfileFileStep::CreateTemporary, ProfileFileStep::WriteTemporary,
    ProfileFileStep::SetPermissions, ProfileFileStep::CloseTemporary,  ProfileFileStep::Rename,
};

bool Replace(const std::string& path, const std::string& content)
{
    return ReplaceProfileFile(path, [&](const std::string&) { return content; });
}

// Removes the step hook at the end of a test, whatever happens in it.
class ProfileFileStore : public testing::Test {
protected:
    void TearDown() override { SetProfileFileStepHookForTests({}); }
    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
};

TEST_F(ProfileFileStore, EditSeesTheOldContent)
{
    WriteBytes(file, kOld);
    std::string seen = "<not called>";
    ASSERT_TRUE(ReplaceProfileFile(file, [&](const std::string& old) {
        seen = old;
        return kNew;
    }));
    EXPECT_EQ(seen, kOld);
    EXPECT_EQ(ReadBytes(file), kNew);
    EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
}

// An edit that changes nothing leaves the file itself alone: the same inode, no temporary file,
// no flush. A new file is still created even when its content is empty.
TEST_F(ProfileFileStore, UnchangedContentIsNotRewritten)
{
    WriteBytes(file, kOld);
    struct stat before { };
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    std::vector<ProfileFileStep> steps;
    SetProfileFileStepHookForTests([&](ProfileFileStep step, const std::string&) {
        steps.push_back(step);
        return true;
    });
    EXPECT_TRUE(Replace(file, kOld));
    struct stat after { };
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(steps, std::vector<ProfileFileStep>{ProfileFileStep::ReadOld});
    EXPECT_EQ(ReadBytes(file), kOld);

    std::filesystem::remove(file);
    EXPECT_TRUE(Replace(file, ""));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// A failure at any step leaves the old bytes (or no file) and no temporary file behind.
TEST_F(ProfileFileStore, FailureAtEachStepKeepsTheOldFile)
{
    for (const bool existed : {true, false}) {
        for (const ProfileFileStep failing : existed ? kWriteSteps : kNewFileSteps) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(failing) << " existed " << existed);
            std::filesystem::remove(file);
            if (existed) {
                WriteBytes(file, kOld);
            }
            SetProfileFileStepHookForTests([&](ProfileFileStep step, const std::string&) { return step != failing; });
            EXPECT_FALSE(Replace(file, kNew));
            SetProfileFileStepHookForTests({});

            if (existed) {
                EXPECT_EQ(ReadBytes(file), kOld);
                EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
            } else {
                EXPECT_TRUE(scratch.Names().empty());
            }
        }
    }
}

// Content that a crash could destroy is flushed before the rename and the rename after it; a file
// with nothing in it yet (new or empty) is written without either flush, since a crash then costs
// only the new content.
TEST_F(ProfileFileStore, FlushesOnlyWhenItReplacesContent)
{
    std::vector<ProfileFileStep> flushing = kWriteSteps;
    flushing.push_back(ProfileFileStep::SyncFolder);
    struct Case {
        const char* name;
        const char* oldBytes; // null: no file
        bool throughLink;
        const std::vector<ProfileFileStep>& steps;
    };
    const Case cases[] = {
        {"content replaced", "[Setting]\nbChinese=0\n", false, flushing},
        {"one byte replaced", "x", false, flushing},
        {"new file", nullptr, false, kNewFileSteps},
        {"empty file", "", false, kNewFileSteps},
        {"content replaced through a link", "[Setting]\nbChinese=0\n", true, flushing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::remove(scratch / "link.ini");
        if (c.oldBytes) {
            WriteBytes(file, c.oldBytes);
        }
        if (c.throughLink) {
            std::filesystem::create_symlink("calc.ini", scratch / "link.ini");
        }
        std::vector<ProfileFileStep> steps;
        SetProfileFileStepHookForTests([&](ProfileFileStep step, const std::string&) {
            steps.push_back(step);
            return true;
        });
        ASSERT_TRUE(Replace(c.throughLink ? scratch / "link.ini" : file, kNew));
        SetProfileFileStepHookForTests({});
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(ReadBytes(file), kNew);
    }
}

// The process dies at each step: the file holds the old bytes or the complete new ones.
TEST_F(ProfileFileStore, DeathAtEachStepLeavesOldOrNewBytes)
{
    for (const ProfileFileStep dying : kWriteSteps) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(dying));
        WriteBytes(file, kOld);
        const pid_t child = fork();
        if (child == 0) {
            SetProfileFileStepHookForTests([&](ProfileFileStep step, const std::string&) {
                if (step == dying) {
                    _exit(0);
                }
                return true;
            });
            Replace(file, kNew);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const auto bytes = ReadBytes(file);
        EXPECT_TRUE(bytes == kOld || bytes == kNew) << testing::PrintToString(bytes);
    }
}

TEST_F(ProfileFileStore, KeepsTheOldPermissionsAndNewFilesFollowTheUmask)
{
    WriteBytes(file, kOld);
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    ASSERT_TRUE(Replace(file, kNew));
    EXPECT_EQ(ModeOf(file), 0640u);

    const mode_t previous = umask(027);
    const bool created = Replace(scratch / "new.ini", kNew);
    umask(previous);
    ASSERT_TRUE(created);
    EXPECT_EQ(ModeOf(scratch / "new.ini"), 0640u);
}

TEST_F(ProfileFileStore, KeepsTheOwnerWhenRootWritesAUsersFile)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    WriteBytes(file, kOld);
    ASSERT_EQ(chown(file.c_str(), kNobodyUid, kNoGroupGid), 0);
    ASSERT_TRUE(Replace(file, kNew));
    struct stat status { };
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobodyUid);
    EXPECT_EQ(status.st_gid, kNoGroupGid);
}

// Absolute, relative and chained links of this user's; a link to a file not yet there is refused,
// as no file is ever made through a link.
TEST_F(ProfileFileStore, WritesThroughSymbolicLinks)
{
    std::filesystem::create_directory(scratch / "real");
    const std::string target = scratch / "real/calc.ini";
    WriteBytes(target, kOld);
    std::filesystem::create_symlink(target, scratch / "absolute.ini");
    std::filesystem::create_symlink("real/calc.ini", scratch / "relative.ini");
    std::filesystem::create_symlink("relative.ini", scratch / "chained.ini");
    std::filesystem::create_symlink("real/later.ini", scratch / "dangling.ini");

    for (const char* link : {"absolute.ini", "relative.ini", "chained.ini"}) {
        SCOPED_TRACE(link);
        WriteBytes(target, kOld);
        ASSERT_TRUE(Replace(scratch / link, kNew));
        EXPECT_TRUE(std::filesystem::is_symlink(scratch / link));
        EXPECT_EQ(ReadBytes(target), kNew);
    }
    EXPECT_FALSE(Replace(scratch / "dangling.ini", kNew));
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "dangling.ini"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "real/later.ini"));

    EXPECT_EQ(scratch.Names(),
              (std::set<std::string>{"real", "absolute.ini", "relative.ini", "chained.ini", "dangling.ini"}));
}

// The value of fs.protected_symlinks, for the trace of the tests whose answer must not depend on it.
std::string ProtectedSymlinks()
{
    return ReadBytes("/proc/sys/fs/protected_symlinks").value_or("unknown\n");
}

// Root runs the program from a folder that anyone may write, sticky or not, owned by another
// user. A link there as the settings file is followed only when it is root's own or the folder
// owner's; a third user's link is neither read nor written through, so the root-only file it
// points to keeps its bytes. No link is followed to make a file that is not there yet. The
// kernel's fs.protected_symlinks covers only part of this, so the answers must be the same with
// it on or off (link-rule-sysctl.sh runs this table under both).
TEST_F(ProfileFileStore, LinksAreFollowedOnlyForTheirUserOrTheFolderOwner)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's folder and links";
    }
    enum class Owner { Attacker, User, FolderOwner };
    struct Case {
        const char* name;
        Owner owner;
        bool targetExists;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link to an existing file", Owner::Attacker, true, false},
        {"another user's link to no file", Owner::Attacker, false, false},
        {"the user's own link to an existing file", Owner::User, true, true},
        {"the user's own link to no file", Owner::User, false, false},
        {"the folder owner's link to an existing file", Owner::FolderOwner, true, true},
        {"the folder owner's link to no file", Owner::FolderOwner, false, false},
    };
    // Root's files: one only root may read, and a root-only folder where no file exists yet.
    const std::string secret = scratch / "secret";
    const std::string secretBytes = "root:only\n";
    std::filesystem::create_directory(scratch / "private");
    std::filesystem::permissions(scratch / "private", std::filesystem::perms(0700));
    const std::string missing = scratch / "private/new";

    for (const mode_t folderMode : {mode_t{01777}, mode_t{0777}}) {
        const std::string shared = scratch / (folderMode == 01777 ? "sticky" : "open");
        std::filesystem::create_directory(shared);
        ASSERT_EQ(chown(shared.c_str(), kOtherUid, kOtherGid), 0);
        ASSERT_EQ(chmod(shared.c_str(), folderMode), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in a folder of mode " << std::oct << folderMode
                                            << ", fs.protected_symlinks " << ProtectedSymlinks());
            WriteBytes(secret, secretBytes);
            ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
            const std::string link = shared + "/calc.ini";
            std::filesystem::remove(link);
            const std::string target = c.targetExists ? secret : missing;
            const auto makeLink = [&] { return symlink(target.c_str(), link.c_str()) == 0; };
            switch (c.owner) {
            case Owner::Attacker:
                ASSERT_EQ(RunUnprivileged(makeLink), 0);
                break;
            case Owner::User:
                ASSERT_TRUE(makeLink());
                break;
            case Owner::FolderOwner:
                ASSERT_EQ(RunAs(kOtherUid, kOtherGid, makeLink), 0);
                break;
            }

            std::string content = "<unchanged>";
            EXPECT_EQ(ReadProfileFile(link, content), c.followed);
            EXPECT_EQ(content, c.followed ? secretBytes : "<unchanged>");
            EXPECT_EQ(Replace(link, kNew), c.followed);
            EXPECT_TRUE(std::filesystem::is_symlink(link));
            EXPECT_EQ(ReadBytes(secret), c.followed ? kNew : secretBytes);
            EXPECT_EQ(ModeOf(secret), 0600u);
            EXPECT_FALSE(std::filesystem::exists(missing));
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
        }
    }
}

// A link whose owner was checked cannot be swapped for another user's while it is followed:
// another user keeps replacing a link of the folder owner's with one of their own, both to the
// same root-only file, and only the folder owner's link ever leads to a write.
TEST_F(ProfileFileStore, SwappedLinkIsNeverFollowed)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's links";
    }
    const std::string secret = scratch / "secret";
    const std::string shared = scratch / "open";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const std::string link = shared + "/calc.ini";
    // Root's own link to a file that already holds the new content, so following it writes
    // nothing, and another user's to a second file: a write through the wrong one shows there.
    const std::string bait = scratch / "bait";
    WriteBytes(secret, kNew);
    WriteBytes(bait, kOld);
    const pid_t swapper = fork();
    if (swapper == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNoGroupGid) != 0 || setuid(kNobodyUid) != 0) {
            _exit(100);
        }
        const std::string staged = shared + "/staged";
        for (;;) {
            unlink(staged.c_str());
            (void)!symlink(bait.c_str(), staged.c_str());
            (void)!rename(staged.c_str(), link.c_str());
        }
    }
    for (int round = 0; round < 3000; ++round) {
        const std::string mine = shared + "/mine";
        unlink(mine.c_str());
        ASSERT_EQ(symlink(secret.c_str(), mine.c_str()), 0);
        rename(mine.c_str(), link.c_str());
        Replace(link, kNew);
    }
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    EXPECT_EQ(ReadBytes(bait), kOld);
}

TEST_F(ProfileFileStore, LongestFileNameCanBeReplaced)
{
    const std::string longest = scratch / std::string(255, 'n');
    WriteBytes(longest, kOld);
    ASSERT_TRUE(Replace(longest, kNew));
    EXPECT_EQ(ReadBytes(longest), kNew);
    EXPECT_EQ(scratch.Names().size(), 1u);
}

TEST_F(ProfileFileStore, LinkLoopIsRefused)
{
    std::filesystem::create_symlink("b.ini", scratch / "a.ini");
    std::filesystem::create_symlink("a.ini", scratch / "b.ini");
    EXPECT_FALSE(Replace(scratch / "a.ini", kNew));
    EXPECT_EQ(scratch.Names(), (std::set<std::string>{"a.ini", "b.ini"}));
}

TEST_F(ProfileFileStore, NoRegularFileAtThePathIsRefused)
{
    std::filesystem::create_directory(file);
    WriteBytes(file + "/inside", "x");
    ASSERT_EQ(mkfifo((scratch / "pipe.ini").c_str(), 0666), 0);
    EXPECT_FALSE(Replace(file, kNew));
    EXPECT_FALSE(Replace(scratch / "pipe.ini", kNew));
    EXPECT_FALSE(Replace(scratch / "missing-folder/calc.ini", kNew));
    EXPECT_FALSE(Replace("", kNew));
    EXPECT_FALSE(Replace(file + "/", kNew));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(ReadBytes(file + "/inside"), "x");
    EXPECT_EQ(scratch.Names(), (std::set<std::string>{"calc.ini", "pipe.ini"}));
}

// A folder this user may not write takes no new file; a file there that the user may write is
// written in place, keeping its mode and owner, and a failure of that write leaves it as it was.
TEST_F(ProfileFileStore, ShutFolderTakesNoNewFileButAWritableOneIsWrittenInPlace)
{
    const std::string existing = scratch / "existing.ini";
    WriteBytes(existing, kOld + std::string(100, 'x')); // longer than the new content
    std::filesystem::permissions(existing, std::filesystem::perms(0666));
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0555));

    EXPECT_EQ(RunUnprivileged([&] { return Replace(file, kNew); }), 1);
    SetProfileFileStepHookForTests(
        [](ProfileFileStep step, const std::string&) { return step != ProfileFileStep::WriteInPlace; });
    EXPECT_EQ(RunUnprivileged([&] { return Replace(existing, kNew); }), 1);
    EXPECT_EQ(ReadBytes(existing), kOld + std::string(100, 'x'));
    SetProfileFileStepHookForTests({});
    EXPECT_EQ(RunUnprivileged([&] { return Replace(existing, kNew); }), 0);

    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
    EXPECT_EQ(ReadBytes(existing), kNew);
    EXPECT_EQ(ModeOf(existing), 0666u);
    struct stat status { };
    ASSERT_EQ(stat(existing.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, geteuid());
    EXPECT_EQ(scratch.Names(), std::set<std::string>{"existing.ini"});
}

// While the new content is written, another user cannot open the temporary file of a file only
// its owner may read: it is 0600 from its creation until it is renamed.
TEST_F(ProfileFileStore, TemporaryFileIsTheOwnersAloneUntilRenamed)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    WriteBytes(file, kOld);
    std::filesystem::permissions(file, std::filesystem::perms(0600));
    std::set<ProfileFileStep> looked;
    SetProfileFileStepHookForTests([&](ProfileFileStep step, const std::string&) {
        for (const std::string& name : scratch.Names()) {
            if (name == "calc.ini") {
                continue;
            }
            const std::string temporary = scratch / name;
            EXPECT_EQ(ModeOf(temporary) & 077, 0u) << "step " << static_cast<int>(step);
            EXPECT_EQ(RunUnprivileged([&] { return open(temporary.c_str(), O_RDONLY) >= 0; }), 1)
                << "step " << static_cast<int>(step);
            looked.insert(step);
        }
        return true;
    });
    ASSERT_TRUE(Replace(file, kNew));
    EXPECT_EQ(looked,
              (std::set<ProfileFileStep>{ProfileFileStep::WriteTemporary, ProfileFileStep::SyncTemporary,
                                         ProfileFileStep::SetPermissions, ProfileFileStep::CloseTemporary,
                                         ProfileFileStep::Rename}));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ReadBytes(file), kNew);
}

// Files up to 1 MiB are read and rewritten; a larger one, even a sparse one of 2 GiB that holds
// almost nothing on disk, is neither read nor rewritten, and is left exactly as it was.
TEST_F(ProfileFileStore, FilesBeyondOneMebibyteAreNeitherReadNorRewritten)
{
    struct Case {
        const char* name;
        off_t size;
        bool usable;
    };
    const Case cases[] = {
        {"exactly 1 MiB", static_cast<off_t>(kMaxProfileFileSize), true},
        {"one byte more", static_cast<off_t>(kMaxProfileFileSize) + 1, false},
        {"2 GiB, sparse", off_t{2} << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, kOld);
        ASSERT_EQ(truncate(file.c_str(), c.size), 0);
        std::string content = "<unchanged>";
        EXPECT_EQ(ReadProfileFile(file, content), c.usable);
        EXPECT_EQ(content.size(), c.usable ? static_cast<std::size_t>(c.size) : std::string("<unchanged>").size());
        EXPECT_EQ(ReplaceProfileFile(file, [](const std::string& old) { return old + "x"; }), c.usable);
        EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(c.size) + (c.usable ? 1 : 0));
        char start[sizeof "[Setting]"] = {};
        std::ifstream(file, std::ios::binary).read(start, sizeof start - 1);
        EXPECT_EQ(std::string(start), "[Setting]");
        EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
    }
}

TEST_F(ProfileFileStore, ReadOnlyFileIsNotReplaced)
{
    WriteBytes(file, kOld);
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    EXPECT_EQ(RunUnprivileged([&] { return Replace(file, kNew); }), 1);
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
}

// A file that may be written but not read cannot be replaced without losing what it holds.
TEST_F(ProfileFileStore, WriteOnlyFileIsNotReplaced)
{
    WriteBytes(file, kOld);
    std::filesystem::permissions(file, std::filesystem::perms(0222));
    EXPECT_EQ(RunUnprivileged([&] { return Replace(file, kNew); }), 1);
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    EXPECT_EQ(ReadBytes(file), kOld);
}

// Several programs replacing the file at once while another reads it: every read and the final
// file hold one complete version.
TEST_F(ProfileFileStore, ConcurrentWritersNeverMixTheirContent)
{
    constexpr int kWriters = 4;
    constexpr int kRounds = 150;
    std::vector<std::string> versions;
    for (int w = 0; w < kWriters; ++w) {
        // Versions of different lengths, so that a mixture could not pass for one of them.
        const std::string body(4096u * static_cast<std::size_t>(w + 1), static_cast<char>('a' + w));
        versions.push_back("[Setting]\nbChinese=" + std::to_string(w) + "\n" + body + "\n");
    }
    WriteBytes(file, versions[0]);
    const std::set<std::string> valid(versions.begin(), versions.end());

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        if (child == 0) {
            bool ok = true;
            for (int round = 0; round < kRounds; ++round) {
                ok = Replace(file, versions[static_cast<std::size_t>(w)]) && ok;
            }
            _exit(ok ? 0 : 1);
        }
        writers.push_back(child);
    }
    int badReads = 0;
    for (int read = 0; read < 500; ++read) {
        const auto bytes = ReadBytes(file);
        badReads += (bytes && valid.count(*bytes) == 1) ? 0 : 1;
    }
    for (const pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(valid.count(ReadBytes(file).value_or("")), 1u);
    EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
}

// Forks `count` writers that each run `write(index)` at the same moment (all wait on one pipe
// that closes at once) and waits for them; true when every writer succeeded.
bool WriteAtOnce(int count, const std::function<bool(int)>& write)
{
    int start[2];
    if (pipe(start) != 0) {
        return false;
    }
    std::vector<pid_t> writers;
    for (int index = 0; index < count; ++index) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char byte = 0;
            (void)!read(start[0], &byte, 1);
            _exit(write(index) ? 0 : 1);
        }
        writers.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    bool ok = true;
    for (const pid_t child : writers) {
        int status = 0;
        ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

// Three instances end at the same moment, round after round, on both ways of writing: through a
// temporary file, and in place where the folder takes no new file (folder 555, file 666, written
// as another user). Each round leaves one of their versions whole, never a mixture. Each
// instance also counts its write in the file it read, so a read-edit-write that interleaved with
// another's would lose a count.
TEST_F(ProfileFileStore, SimultaneousWritersTakeTurns)
{
    constexpr int kWriters = 3;
    constexpr int kRounds = 50;
    std::vector<std::string> versions;
    versions.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        // Lengths far apart, so that a mixture could not pass for one of them.
        versions.push_back("[Setting]\nbChinese=" + std::to_string(w) + "\n; "
                           + std::string(1000u * static_cast<std::size_t>(w * w + 1), static_cast<char>('a' + w))
                           + "\n");
    }
    const std::set<std::string> valid(versions.begin(), versions.end());
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a temporary file");
        WriteBytes(file, versions[0]);
        std::filesystem::permissions(file, std::filesystem::perms(0666));
        std::filesystem::permissions(scratch.path(), std::filesystem::perms(inPlace ? 0555 : 0777));
        int mixed = 0;
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_TRUE(WriteAtOnce(kWriters, [&](int w) {
                const auto write = [&] { return Replace(file, versions[static_cast<std::size_t>(w)]); };
                return inPlace ? RunUnprivileged(write) == 0 : write();
            }));
            mixed += valid.count(ReadBytes(file).value_or("")) == 1 ? 0 : 1;
        }
        EXPECT_EQ(mixed, 0) << "of " << kRounds << " rounds";

        // The count: kWriters writers, each adding one line per round.
        WriteBytes(file, "[Setting]\n");
        for (int round = 0; round < kRounds; ++round) {
            WriteAtOnce(kWriters, [&](int) {
                const auto count = [&] {
                    return ReplaceProfileFile(file, [](const std::string& old) { return old + "x\n"; });
                };
                return inPlace ? RunUnprivileged(count) == 0 : count();
            });
        }
        const std::string counted = ReadBytes(file).value_or("");
        EXPECT_EQ(std::count(counted.begin(), counted.end(), 'x'), kWriters * kRounds);
        std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
        EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});
    }
}

// A process killed while writing leaves its temporary file behind. The next write removes this
// user's temporary files of the same file once they are a minute old, and nothing else: not a
// recent one (a write in progress), not another file's, not a link or a folder, not another
// user's, not a name that only looks alike.
TEST_F(ProfileFileStore, NextWriteRemovesStaleTemporaryFiles)
{
    struct Entry {
        const char* name;
        enum { File, Link, Folder, OtherUsersFile } kind;
        int ageSeconds;
        bool removed;
    };
    const Entry entries[] = {
        {".calc.ini.Ab3dE6gH.tmp", Entry::File, 120, true},
        {".calc.ini.zzzzzzzz.tmp", Entry::File, 3600 * 24, true},
        {".calc.ini.Ab3dE6g1.tmp", Entry::File, 5, false},
        {".other.ini.Ab3dE6gH.tmp", Entry::File, 120, false},
        {".calc.ini.Ab3dE6g.tmp", Entry::File, 120, false},
        {".calc.ini.Ab3dE6g-.tmp", Entry::File, 120, false},
        {".calc.ini.Ab3dE6gH.tmp~", Entry::File, 120, false},
        {"calc.ini.Ab3dE6gH.tmp", Entry::File, 120, false},
        {".calc.ini.Ab3dE6g2.tmp", Entry::Link, 120, false},
        {".calc.ini.Ab3dE6g3.tmp", Entry::Folder, 120, false},
        {".calc.ini.Ab3dE6g4.tmp", Entry::OtherUsersFile, 120, false},
    };
    const bool root = geteuid() == 0;
    WriteBytes(file, kOld);
    std::set<std::string> kept = {"calc.ini"};
    for (const Entry& e : entries) {
        const std::string path = scratch / e.name;
        switch (e.kind) {
        case Entry::File:
        case Entry::OtherUsersFile:
            WriteBytes(path, "half a vers");
            break;
        case Entry::Link:
            std::filesystem::create_symlink("calc.ini", path);
            break;
        case Entry::Folder:
            std::filesystem::create_directory(path);
            break;
        }
        if (e.kind == Entry::OtherUsersFile) {
            if (!root) {
                std::filesystem::remove(path);
                std::printf("skipped entry %s: needs root to make another user's file\n", e.name);
                continue;
            }
            ASSERT_EQ(lchown(path.c_str(), kNobodyUid, kNoGroupGid), 0);
        }
        const timespec past[2] = {{time(nullptr) - e.ageSeconds, 0}, {time(nullptr) - e.ageSeconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), past, AT_SYMLINK_NOFOLLOW), 0) << e.name;
        if (!e.removed) {
            kept.insert(e.name);
        }
    }
    ASSERT_TRUE(Replace(file, kNew));
    EXPECT_EQ(scratch.Names(), kept);
    EXPECT_EQ(ReadBytes(file), kNew);
}

TEST_F(ProfileFileStore, ReadProfileFileGivesTheWholeFileOrNothing)
{
    std::string content = "<unchanged>";
    EXPECT_FALSE(ReadProfileFile(file, content));
    std::filesystem::create_directory(scratch / "folder.ini");
    EXPECT_FALSE(ReadProfileFile(scratch / "folder.ini", content));
    EXPECT_EQ(content, "<unchanged>");

    const std::string bytes = std::string("\0\r\n\xff", 4) + std::string(200000, 'x');
    WriteBytes(file, bytes);
    ASSERT_TRUE(ReadProfileFile(file, content));
    EXPECT_TRUE(content == bytes);
}

} // namespace

#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
// with nothing in it yet (new, empty, or made just now through a link) is written without either
// flush, since a crash then costs only the new content.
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
        {"new file through a link", nullptr, true, kNewFileSteps},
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

// Absolute, relative and chained links, and a link to a file not yet there.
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
    ASSERT_TRUE(Replace(scratch / "dangling.ini", kNew));
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "dangling.ini"));
    EXPECT_EQ(ReadBytes(scratch / "real/later.ini"), kNew);

    EXPECT_EQ(scratch.Names(),
              (std::set<std::string>{"real", "absolute.ini", "relative.ini", "chained.ini", "dangling.ini"}));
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

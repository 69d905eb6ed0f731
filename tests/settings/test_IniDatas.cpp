// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/IniDatas.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace brimsol_test;

// A descriptor the test may close before it goes out of scope.
struct TFileDescriptorForTest {
    explicit TFileDescriptorForTest(int descriptor) : fd(descriptor) { }
    ~TFileDescriptorForTest() { Close(); }
    void Close()
    {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    int fd;
};

// An executable in a scratch folder, so its settings file lies there too, and a record of how
// often the settings file was read and replaced.
class IniDatasTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideExeNameForTests(scratch / "pool.data.calc");
        SetProfileFileStepHookForTests([this](ProfileFileStep step, const std::string&) {
            ++steps[step];
            return true;
        });
    }
    void TearDown() override
    {
        SetProfileFileStepHookForTests({});
        OverrideExeNameForTests("");
    }

    int Reads() { return steps[ProfileFileStep::ReadFile]; }
    int Writes() { return steps[ProfileFileStep::Rename]; }

    ScratchFolder scratch;
    const std::string settingsFile = scratch / "pool.data.ini";
    std::map<ProfileFileStep, int> steps;
};

TEST_F(IniDatasTest, SettingsFileLiesBesideTheExecutable)
{
    std::string fileName = "old";
    EXPECT_EQ(GetIniFileName(fileName), settingsFile);
    EXPECT_EQ(fileName, settingsFile);

    OverrideExeNameForTests("/opt/calc");
    EXPECT_EQ(GetIniFileName(fileName), "/opt/calc.ini");
}

TEST_F(IniDatasTest, FirstRunCreatesTheFileAtExit)
{
    {
        TIniDatas datas;
        EXPECT_EQ(datas.FileName, settingsFile);
        EXPECT_EQ(datas.bChinese, 1);
        EXPECT_FALSE(std::filesystem::exists(settingsFile)); // reading never creates it
    }
    EXPECT_EQ(ReadBytes(settingsFile), "[Setting]\nbChinese=1\n");
}

// The constructor reads once and writes nothing; the destructor writes once and reads nothing
// but the old content it keeps.
TEST_F(IniDatasTest, ReadsOnceAtConstructionAndWritesOnceAtDestruction)
{
    WriteBytes(settingsFile, "[Setting]\nbChinese=0\n");
    {
        TIniDatas datas;
        EXPECT_EQ(datas.bChinese, 0);
        EXPECT_EQ(Reads(), 1);
        EXPECT_EQ(Writes(), 0);
        datas.bChinese = 1; // the language command changes only the memory
        EXPECT_EQ(ReadBytes(settingsFile), "[Setting]\nbChinese=0\n");
    }
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(ReadBytes(settingsFile), "[Setting]\nbChinese=1\n");
}

TEST_F(IniDatasTest, EnglishChosenInOneRunStartsTheNext)
{
    {
        TIniDatas datas;
        datas.bChinese = 0;
    }
    TIniDatas next;
    EXPECT_EQ(next.bChinese, 0);
}

// An unchanged flag is stored again at exit; as that leaves every byte as it was, the file is
// not replaced at all.
TEST_F(IniDatasTest, ExitKeepsTheRestOfTheFile)
{
    const std::string bytes = Fixture("crlf_other_sections.ini");
    WriteBytes(settingsFile, bytes);
    {
        TIniDatas datas;
    }
    EXPECT_EQ(ReadBytes(settingsFile), bytes);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(IniDatasTest, ReadAndWriteReportSuccess)
{
    TIniDatas datas;
    datas.bChinese = 0;
    EXPECT_EQ(datas.WriteIni(), 0);
    datas.bChinese = 1;
    EXPECT_EQ(datas.ReadIni(), 0);
    EXPECT_EQ(datas.bChinese, 0);

    datas.SetDefault();
    EXPECT_EQ(datas.FileName, "");
    EXPECT_EQ(datas.bChinese, 1);
    datas.FileName = settingsFile;
}

TEST_F(IniDatasTest, WriteIniRaisesTheFailure)
{
    std::filesystem::create_directory(settingsFile);
    TIniDatas datas;
    EXPECT_THROW(datas.WriteIni(), EIniFileException);
    std::filesystem::remove(settingsFile); // lets the destructor's write succeed
}

// The write at exit fails: one line on standard error, and the destruction completes.
TEST_F(IniDatasTest, FailedWriteAtExitIsReportedAndShutdownCompletes)
{
    std::filesystem::create_directory(settingsFile);
    testing::internal::CaptureStderr();
    {
        TIniDatas datas;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to write to " + settingsFile + "\n");
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile));
}

// A process that ends through exit() writes the flag of a holder still alive (the toolkit ends
// the program that way when the display goes); a holder destroyed before is not written again.
TEST_F(IniDatasTest, ExitWritesALiveHolderOnce)
{
    for (const bool destroyedFirst : {false, true}) {
        SCOPED_TRACE(destroyedFirst ? "destroyed, then exit" : "exit while alive");
        std::filesystem::remove(settingsFile);
        int renames[2];
        ASSERT_EQ(pipe(renames), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(renames[0]);
            SetProfileFileStepHookForTests([&](ProfileFileStep step, const std::string&) {
                if (step == ProfileFileStep::Rename) {
                    (void)!write(renames[1], "r", 1);
                }
                return true;
            });
            // Kept where the leak checker sees it: a holder that is never destroyed is the case here.
            static TIniDatas* datas = new TIniDatas;
            datas->bChinese = 0;
            if (destroyedFirst) {
                delete datas;
            }
            std::exit(3);
        }
        close(renames[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        char buffer[8];
        const ssize_t count = read(renames[0], buffer, sizeof buffer);
        close(renames[0]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(ReadBytes(settingsFile), "[Setting]\nbChinese=0\n");
    }
}

// The settings file is another user's link, in a folder anyone may write (sticky or not), to a
// file only root may read: the write is refused and reported as one line, and the file it points
// to keeps every byte, whatever fs.protected_symlinks says. Root's own link there keeps working.
TEST_F(IniDatasTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's link";
    }
    const std::string secret = scratch / "secret";
    const std::string secretBytes = "root:only:0600\n[Setting]\nbChinese=0\n";
    for (const mode_t folderMode : {mode_t{01777}, mode_t{0777}}) {
        SCOPED_TRACE(testing::Message() << "folder mode " << std::oct << folderMode);
        WriteBytes(secret, secretBytes);
        std::filesystem::permissions(secret, std::filesystem::perms(0600));
        const std::string shared = scratch / (folderMode == 01777 ? "sticky" : "open");
        std::filesystem::create_directory(shared);
        ASSERT_EQ(chmod(shared.c_str(), folderMode), 0);
        const std::string exe = shared + "/calc";
        OverrideExeNameForTests(exe);
        ASSERT_EQ(RunUnprivileged([&] { return symlink(secret.c_str(), (exe + ".ini").c_str()) == 0; }), 0);

        testing::internal::CaptureStderr();
        {
            TIniDatas datas;
            EXPECT_EQ(datas.bChinese, 1); // the target is not read through the link either
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to write to " + exe + ".ini\n");
        EXPECT_EQ(ReadBytes(secret), secretBytes);
        EXPECT_EQ(ModeOf(secret), 0600u);
        EXPECT_TRUE(std::filesystem::is_symlink(exe + ".ini"));

        std::filesystem::remove(exe + ".ini");
        std::filesystem::create_symlink(secret, exe + ".ini");
        {
            TIniDatas datas;
            EXPECT_EQ(datas.bChinese, 0);
            datas.bChinese = 1;
        }
        EXPECT_EQ(ReadBytes(secret), "root:only:0600\n[Setting]\nbChinese=1\n");
        EXPECT_TRUE(std::filesystem::is_symlink(exe + ".ini"));
    }
}

int RunAsNobodyWith(const char* home, const char* configHome, const std::string& errors,
                    const std::function<bool()>& work)
{
    return RunAsWith(kNobodyUid, kNoGroupGid, home, configHome, errors, work);
}

// A program folder this user may not write, holding a settings file with more than the flag:
// the choice goes to the user's own copy, which starts as the file beside the program, and the
// next run reads it back; the file beside the program is never changed.
TEST_F(IniDatasTest, ShutProgramFolderKeepsTheSettingsPerUser)
{
    const std::string original = "[Other]\r\nkey=kept\r\n[Setting]\r\nbChinese=1\r\n";
    WriteBytes(settingsFile, original);
    std::filesystem::permissions(settingsFile, std::filesystem::perms(0444));
    std::filesystem::create_directories(scratch / "home/config");
    ASSERT_TRUE(GiveToTheUnprivilegedUser(scratch / "home"));
    ASSERT_TRUE(GiveToTheUnprivilegedUser(scratch / "home/config"));
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0555));
    const std::string home = scratch / "home";
    const std::string configHome = scratch / "home/config";

    struct Case {
        const char* name;
        const char* configHome; // XDG_CONFIG_HOME, or nullptr for unset
        std::string copy;       // where the choice must land
    };
    const Case cases[] = {
        {"default folder", nullptr, home + "/.config/brimsol/pool.data.ini"},
        {"XDG_CONFIG_HOME", configHome.c_str(), configHome + "/brimsol/pool.data.ini"},
        {"relative XDG_CONFIG_HOME is ignored", "config", home + "/.config/brimsol/pool.data.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home + "/.config");
        std::filesystem::remove_all(configHome + "/brimsol");
        const int status = RunAsNobodyWith(home.c_str(), c.configHome, scratch / "home/stderr", [] {
            {
                TIniDatas first;
                if (first.bChinese != 1) {
                    return false;
                }
                first.bChinese = 0;
            }
            TIniDatas next;
            return next.bChinese == 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(scratch / "home/stderr"), "");
        EXPECT_EQ(ReadBytes(c.copy), "[Other]\r\nkey=kept\r\n[Setting]\r\nbChinese=0\r\n");
        EXPECT_EQ(ModeOf(std::filesystem::path(c.copy).parent_path()), 0700u);
        EXPECT_EQ(ReadBytes(settingsFile), original);
    }
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
}

// A settings file the user may write, in a program folder the user may not (a shared folder):
// the choice is written into it in place, and no per-user copy is made.
TEST_F(IniDatasTest, WritableFileInAShutFolderIsWrittenInPlace)
{
    WriteBytes(settingsFile, "[Setting]\r\nbChinese=1\r\n; shared\r\n");
    std::filesystem::permissions(settingsFile, std::filesystem::perms(0666));
    std::filesystem::create_directory(scratch / "home");
    ASSERT_TRUE(GiveToTheUnprivilegedUser(scratch / "home"));
    const std::string home = scratch / "home";
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0555));
    const int status = RunAsNobodyWith(home.c_str(), nullptr, home + "/stderr", [] {
        TIniDatas datas;
        datas.bChinese = 0;
        return true;
    });
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(home + "/stderr"), "");
    EXPECT_EQ(ReadBytes(settingsFile), "[Setting]\r\nbChinese=0\r\n; shared\r\n");
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
}

// Neither the program folder nor the per-user copy can be written: one line on standard error
// naming the copy, and the destruction completes.
TEST_F(IniDatasTest, ShutFolderWithoutAUsableHomeAtExit)
{
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0555));
    const std::string errors = scratch.path().string() + ".stderr";
    const int status = RunAsNobodyWith("/nonexistent", nullptr, errors, [] {
        {
            TIniDatas datas;
        }
        return true;
    });
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(errors), "Unable to write to /nonexistent/.config/brimsol/pool.data.ini\n");
    std::filesystem::remove(errors);
    EXPECT_TRUE(scratch.Names().empty());
}

// The start-up read fails although a file is there: another program holds its lock through the
// whole wait, or reading it fails. The run starts on the default, but does not know the stored
// choice: at exit it writes only when the user chose the other language meanwhile, and otherwise
// keeps the file as it was and says so.
TEST_F(IniDatasTest, ChoiceThatCouldNotBeReadIsNotOverwrittenUnseen)
{
    enum class Failure { HeldLock, ReadError };
    enum class Choice { None, English, Chinese };
    struct Case {
        const char* name;
        Failure failure;
        std::string stored;
        Choice choice;
        std::string after;
        bool reported;
    };
    const std::string chinese = "[Setting]\nbChinese=1\n";
    const std::string english = "[Setting]\nbChinese=0\n";
    const Case cases[] = {
        {"lock held through the wait", Failure::HeldLock, english, Choice::None, english, true},
        {"read error", Failure::ReadError, english, Choice::None, english, true},
        {"read error, then English chosen", Failure::ReadError, chinese, Choice::English, english, false},
        // The default taken at start, chosen by the user: stored although the value is unchanged.
        {"lock held, then Chinese chosen", Failure::HeldLock, english, Choice::Chinese, chinese, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(settingsFile, c.stored);
        TFileDescriptorForTest lock(open(settingsFile.c_str(), O_RDONLY | O_CLOEXEC));
        if (c.failure == Failure::HeldLock) {
            ASSERT_EQ(flock(lock.fd, LOCK_EX), 0);
        } else {
            SetProfileFileStepHookForTests(
                [](ProfileFileStep step, const std::string&) { return step != ProfileFileStep::ReadFile; });
        }
        testing::internal::CaptureStderr();
        {
            TIniDatas datas;
            EXPECT_EQ(datas.bChinese, 1);
            lock.Close(); // the lock goes before the exit, as it did for the program that held it
            SetProfileFileStepHookForTests({});
            if (c.choice != Choice::None) {
                datas.bChinese = c.choice == Choice::Chinese ? 1 : 0;
                datas.LanguageChosen();
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.reported ? settingsFile + " could not be read at start: kept as it was\n" : "");
        EXPECT_EQ(ReadBytes(settingsFile), c.after);
    }
}

// A folder where another user may add names but this user may not (sticky, open to his group):
// he makes the settings file's name a second name (a hard link) of a file of this user's, which
// only fs.protected_hardlinks=0 lets him do; where the kernel refuses him, the test makes the
// link itself. Writing in place through it is refused, reported as usual, and the user's file
// keeps every byte. A second name of the user's own in a folder of the user's is still written.
TEST_F(IniDatasTest, AnotherUsersSecondNameIsNotWrittenInPlace)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as the user and as another user";
    }
    const std::string victim = scratch / "victim";
    const std::string notes = victim + "/notes";
    const std::string notesBytes = "[Notes]\nkey=the user's own\n";
    std::filesystem::create_directory(victim);
    WriteBytes(notes, notesBytes);
    ASSERT_EQ(chown(victim.c_str(), kNobodyUid, kNoGroupGid), 0);
    ASSERT_EQ(chown(notes.c_str(), kNobodyUid, kNoGroupGid), 0);
    ASSERT_EQ(chmod(notes.c_str(), 0600), 0);
    const std::string shared = scratch / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), 0, kOtherGid), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01775), 0);
    const std::string exe = shared + "/calc";
    const std::string link = exe + ".ini";
    const bool kernelLetHim =
        RunAs(kOtherUid, kOtherGid, [&] { return ::link(notes.c_str(), link.c_str()) == 0; }) == 0;
    SCOPED_TRACE(testing::Message() << "fs.protected_hardlinks "
                                    << ReadBytes("/proc/sys/fs/protected_hardlinks").value_or("unknown\n"));
    if (!kernelLetHim) {
        ASSERT_EQ(::link(notes.c_str(), link.c_str()), 0);
    }
    OverrideExeNameForTests(exe);
    const std::string errors = scratch / "stderr";
    const auto run = [&] {
        return RunAsNobodyWith(victim.c_str(), nullptr, errors, [] {
            TIniDatas datas;
            return true;
        });
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ReadBytes(errors), "Unable to write to " + link + "\n");
    EXPECT_EQ(ReadBytes(notes), notesBytes);

    const std::string own = victim + "/own";
    std::filesystem::create_directory(own);
    WriteBytes(own + "/calc.ini", notesBytes);
    ASSERT_EQ(::link((own + "/calc.ini").c_str(), (own + "/calc.ini.bak").c_str()), 0);
    for (const std::string& path : {own, own + "/calc.ini"}) {
        ASSERT_EQ(chown(path.c_str(), kNobodyUid, kNoGroupGid), 0);
    }
    ASSERT_EQ(chmod(own.c_str(), 0555), 0);
    OverrideExeNameForTests(own + "/calc");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ReadBytes(errors), "");
    EXPECT_EQ(ReadBytes(own + "/calc.ini.bak"), notesBytes + "[Setting]\nbChinese=1\n");
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);
}

} // namespace

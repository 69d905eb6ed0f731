#include "settings/IniDatas.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace brimsol_test;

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

// An unchanged flag is written again, and everything else in the file stays as it was.
TEST_F(IniDatasTest, ExitKeepsTheRestOfTheFile)
{
    const std::string bytes = Fixture("crlf_other_sections.ini");
    WriteBytes(settingsFile, bytes);
    { TIniDatas datas; }
    EXPECT_EQ(ReadBytes(settingsFile), bytes);
    EXPECT_EQ(Writes(), 1);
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
    { TIniDatas datas; }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to write to " + settingsFile + "\n");
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile));
}

// Runs `work` as nobody with HOME and XDG_CONFIG_HOME set as given (nullptr: unset), its
// standard error going to `errors`.
int RunAsNobodyWith(const char* home, const char* configHome, const std::string& errors,
                    const std::function<bool()>& work)
{
    return RunUnprivileged([&] {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
            return false;
        }
        for (const auto& [name, value] : {std::pair{"HOME", home}, std::pair{"XDG_CONFIG_HOME", configHome}}) {
            value ? setenv(name, value, 1) : unsetenv(name);
        }
        return work();
    });
}

// A program folder this user may not write, holding a settings file with more than the flag:
// the choice goes to the user's own copy, which starts as the file beside the program, and the
// next run reads it back; the file beside the program is never changed.
TEST_F(IniDatasTest, ShutProgramFolderKeepsTheSettingsPerUser)
{
    const std::string original = "[Other]\r\nkey=kept\r\n[Setting]\r\nbChinese=1\r\n";
    WriteBytes(settingsFile, original);
    std::filesystem::create_directories(scratch / "home/config");
    ASSERT_EQ(chown((scratch / "home").c_str(), kNobodyUid, kNoGroupGid), 0);
    ASSERT_EQ(chown((scratch / "home/config").c_str(), kNobodyUid, kNoGroupGid), 0);
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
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

// Neither the program folder nor the per-user copy can be written: one line on standard error
// naming the copy, and the destruction completes.
TEST_F(IniDatasTest, ShutFolderWithoutAUsableHomeAtExit)
{
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0555));
    const std::string errors = scratch.path().string() + ".stderr";
    const int status = RunAsNobodyWith("/nonexistent", nullptr, errors, [] {
        { TIniDatas datas; }
        return true;
    });
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(errors), "Unable to write to /nonexistent/.config/brimsol/pool.data.ini\n");
    std::filesystem::remove(errors);
    EXPECT_TRUE(scratch.Names().empty());
}

} // namespace

#include "settings/IniDatas.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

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

// The same in a folder the user may not write, in a child process whose standard error is
// collected: the child gets to its normal end.
TEST_F(IniDatasTest, ReadOnlyFolderAtExit)
{
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0555));
    const std::string errors = scratch.path().string() + ".stderr";
    const int status = RunUnprivileged([&] {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
            return false;
        }
        { TIniDatas datas; }
        return true;
    });
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0777));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(errors), "Unable to write to " + settingsFile + "\n");
    std::filesystem::remove(errors);
    EXPECT_TRUE(scratch.Names().empty());
}

} // namespace

// ShellOpen hands the desktop a URL that names exactly the given file or address; a capture sees
// it without starting a viewer or browser.
#include "platform/gui/ShellOpen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

class ShellOpenFilePath : public testing::TestWithParam<std::string> { };

// Characters that a shell or an option parser would act on must reach the viewer as part of the
// path, and the URL must map back to the very same path.
TEST_P(ShellOpenFilePath, OpensThatFileAndNothingElse)
{
    const std::string& path = GetParam();
    ShellOpenCapture capture;
    ShellOpenFile(path);
    ASSERT_EQ(capture.Urls.size(), 1u) << path;
    const QUrl& url = capture.Urls.front();
    EXPECT_TRUE(url.isLocalFile()) << path;
    EXPECT_EQ(url.toLocalFile().toStdString(), path);
    EXPECT_FALSE(url.hasQuery()) << path;
    EXPECT_FALSE(url.hasFragment()) << path;
}

INSTANTIATE_TEST_SUITE_P(Paths, ShellOpenFilePath,
                         testing::Values("/opt/brimsol/brimsol.chm", "/opt/my tools/brimsol.chm",
                                         "/opt/it's \"quoted\"/brimsol.chm", "/opt/$HOME;rm -rf ~/brimsol.chm",
                                         "/opt/-n/--help.chm", "/opt/a?b#c%20d/brimsol.chm", "/opt/帮助/brimsol.chm",
                                         "/opt/`id`|&<>/brimsol.chm"));

TEST(ShellOpenFile, RelativePathIsTakenFromTheWorkingFolder)
{
    ShellOpenCapture capture;
    ShellOpenFile("-brimsol.chm");
    ASSERT_EQ(capture.Urls.size(), 1u);
    EXPECT_EQ(capture.Urls.front().toLocalFile(), QDir::current().absoluteFilePath("-brimsol.chm"));
}

TEST(ShellOpenAddress, PassesTheAddressUnchanged)
{
    ShellOpenCapture capture;
    ShellOpenAddress("https://brimsol.example.org/zh/index.html?from=app");
    ASSERT_EQ(capture.Urls.size(), 1u);
    EXPECT_EQ(capture.Urls.front().toString().toStdString(), "https://brimsol.example.org/zh/index.html?from=app");
}

TEST(ShellOpenCapture, NestedCapturesRecordInTheNewestAndRestoreTheOuter)
{
    ShellOpenCapture outer;
    {
        ShellOpenCapture inner;
        ShellOpenAddress("https://a.example/");
        EXPECT_EQ(inner.Urls.size(), 1u);
    }
    ShellOpenAddress("https://b.example/");
    ASSERT_EQ(outer.Urls.size(), 1u);
    EXPECT_EQ(outer.Urls.front().host().toStdString(), "b.example");
}

// The real opener and query, played by two small scripts put first on PATH: xdg-open notes its
// arguments (their count, then each on a line) and ends with the code in exit-code; xdg-mime
// names a program for the MIME types listed in handled, or sleeps past any time limit when slow
// exists.
class FakeDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        WriteScript("xdg-open",
                    "printf '%s\\n' \"$#\" \"$@\" > \"$here/opened.part\"\n"
                    "mv \"$here/opened.part\" \"$here/opened\"\n"
                    "exit \"$(cat \"$here/exit-code\" 2>/dev/null || echo 0)\"\n");
        WriteScript("xdg-mime",
                    "[ -e \"$here/slow\" ] && exec sleep 60\n"
                    "[ \"$1 $2\" = 'query default' ] || exit 1\n"
                    "grep -qxF \"$3\" \"$here/handled\" 2>/dev/null && echo viewer.desktop\n"
                    "exit 0\n");
        path_ = qgetenv("PATH");
        qputenv("PATH", folder_.path().toLocal8Bit() + ':' + path_);
    }
    void TearDown() override { qputenv("PATH", path_); }

    void WriteScript(const QString& name, const QByteArray& body, const QByteArray& interpreter = "/bin/sh")
    {
        WriteFile(name, "#!" + interpreter + "\nhere='" + folder_.path().toLocal8Bit() + "'\n" + body);
        QFile::setPermissions(folder_.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void WriteFile(const QString& name, const QByteArray& text)
    {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QStringList Opened() const
    {
        QFile file(folder_.filePath("opened"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder_;
    QByteArray path_;
};

// Runs the event loop, through which the opener's result arrives, until `done` or `limitMs`.
template <class Done> bool ProcessEventsUntil(Done done, qint64 limitMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class OpenerResult : public FakeDesktop, public testing::WithParamInterface<int> { };

// The URL is the opener's one argument, whatever the path holds; a code other than 0 (no
// program found, the program failed) reaches the caller as a failure, 0 does not.
TEST_P(OpenerResult, IsAFailureExactlyWhenNotZero)
{
    const int exitCode = GetParam();
    WriteFile("exit-code", QByteArray::number(exitCode));
    const std::string path = "/opt/my tools/-x; $(id)/brimsol.chm";
    bool failed = false;
    ShellOpenFile(path, [&] { failed = true; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Opened().isEmpty(); }));
    EXPECT_EQ(Opened(), (QStringList{"1", QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded()}));
    // The result follows the opener's end; a second is ample for a failure to arrive.
    ProcessEventsUntil([&] { return failed; }, 1000);
    EXPECT_EQ(failed, exitCode != 0) << "exit code " << exitCode;
}

INSTANTIATE_TEST_SUITE_P(ExitCodes, OpenerResult, testing::Values(0, 3, 4));

TEST_F(FakeDesktop, AnOpenerThatCannotStartIsAFailure)
{
    WriteScript("xdg-open", "", "/nonexistent/interpreter");
    bool failed = false;
    ShellOpenAddress("https://brimsol.example.org/", [&] { failed = true; });
    EXPECT_TRUE(ProcessEventsUntil([&] { return failed; }));
}

struct ProgramCase {
    const char* name;
    const char* handled; // MIME types the desktop has a program for, one a line
    bool slow;
    bool expected;
};

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesktopProgram : public FakeDesktop, public testing::WithParamInterface<ProgramCase> { };

TEST_P(DesktopProgram, IsFoundForTheTypeOrAnAliasWithinTheTimeLimit)
{
    const ProgramCase& c = GetParam();
    WriteFile("handled", c.handled);
    if (c.slow)
        WriteFile("slow", "");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(DesktopHasProgramFor("/opt/brimsol/brimsol.chm"), c.expected);
    // A hanging query is given up on: well before its sleep of a minute ends.
    EXPECT_LT(timer.elapsed(), 30000);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopProgram,
                         testing::Values(ProgramCase{"CanonicalType", "application/vnd.ms-htmlhelp\n", false, true},
                                         ProgramCase{"Alias", "application/x-chm\n", false, true},
                                         ProgramCase{"OtherTypesOnly", "text/html\napplication/pdf\n", false, false},
                                         ProgramCase{"None", "", false, false},
                                         ProgramCase{"QueryHangs", "application/vnd.ms-htmlhelp\n", true, false}),
                         [](const testing::TestParamInfo<ProgramCase>& row) { return std::string(row.param.name); });

TEST_F(FakeDesktop, NoQueryToolMeansNoProgram)
{
    qputenv("PATH", folder_.path().toLocal8Bit() + "/nowhere");
    EXPECT_FALSE(DesktopHasProgramFor("/opt/brimsol/brimsol.chm"));
}

} // namespace

// The opener's result comes through the event loop of a core application.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

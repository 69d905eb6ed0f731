// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// ShellOpen hands the desktop a URL that names exactly the given file or address; a capture sees
// it without starting a viewer or browser.
#include "gui/ShellOpen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <ostream>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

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
// notes each type it is asked about in asked, names a program for the MIME types listed in
// handled, sleeps past any time limit when slow exists (in a child whose pid it notes in sleeper
// when slow-child exists), and when flood exists prints 48 MB
// without a line break (after a program's name when flood says "named").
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
                    "echo \"$3\" >> \"$here/asked\"\n"
                    "[ -e \"$here/slow\" ] && exec sleep 60\n"
                    "if [ -e \"$here/slow-child\" ]; then\n"
                    "    sleep 60 &\n"
                    "    echo $! > \"$here/sleeper\"\n"
                    "    wait\n"
                    "fi\n"
                    "[ \"$1 $2\" = 'query default' ] || exit 1\n"
                    "if [ -e \"$here/flood\" ]; then\n"
                    "    [ \"$(cat \"$here/flood\")\" = named ] && echo viewer.desktop\n"
                    "    head -c 48000000 /dev/zero | tr '\\0' x\n"
                    "    exit 0\n"
                    "fi\n"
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
    QStringList Lines(const QString& name) const
    {
        QFile file(folder_.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList Opened() const { return Lines("opened"); }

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

// The desktop's answer for the help file, or nullopt when none came within `limitMs`. The answer
// must never come before the call that asked has returned.
std::optional<bool> AskAndWait(qint64 limitMs = 30000)
{
    std::optional<bool> answer;
    const bool taken =
        QueryDesktopProgramFor("/opt/brimsol/brimsol.chm", [&](bool hasProgram) { answer = hasProgram; });
    EXPECT_TRUE(taken);
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    ProcessEventsUntil([&] { return answer.has_value(); }, limitMs);
    EXPECT_FALSE(DesktopQueryPending());
    return answer;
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
    // A hanging query is given up on: well before its sleep of a minute ends.
    EXPECT_EQ(AskAndWait(), c.expected);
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
    EXPECT_EQ(AskAndWait(), false);
}

// While the query hangs the event loop goes on (a window keeps painting and taking keys), and a
// second request adds no second query: only the first is answered.
TEST_F(FakeDesktop, AHangingQueryLeavesTheEventLoopRunningAndIsAskedOnce)
{
    WriteFile("slow", "");
    int firstAnswers = 0;
    bool secondAnswered = false;
    ASSERT_TRUE(QueryDesktopProgramFor("/opt/brimsol/brimsol.chm", [&](bool) { ++firstAnswers; }));
    bool timerRan = false;
    bool pendingWhileTimerRan = false;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        pendingWhileTimerRan = DesktopQueryPending();
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return timerRan && !Lines("asked").isEmpty(); }));
    EXPECT_TRUE(pendingWhileTimerRan);
    EXPECT_FALSE(QueryDesktopProgramFor("/opt/brimsol/brimsol.chm", [&](bool) { secondAnswered = true; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return firstAnswers > 0; }));
    ProcessEventsUntil([] { return false; }, 200);
    EXPECT_EQ(firstAnswers, 1);
    EXPECT_FALSE(secondAnswered);
    EXPECT_EQ(Lines("asked").size(), 1) << Lines("asked").join(' ').toStdString();
}

// Whether the process `pid` has ended: gone, or a zombie that only waits to be reaped.
bool Ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype afterName = fields.lastIndexOf(')');
    return afterName < 0 || fields.mid(afterName + 2, 1) == "Z";
}

// A query that runs out of time is ended with everything it started, not only the tool itself.
TEST_F(FakeDesktop, AQueryOutOfTimeEndsWithWhatItStarted)
{
    WriteFile("slow-child", "");
    EXPECT_EQ(AskAndWait(), false);
    const QStringList sleeper = Lines("sleeper");
    ASSERT_EQ(sleeper.size(), 1);
    const auto pid = static_cast<pid_t>(sleeper.front().toInt());
    ASSERT_GT(pid, 0);
    const bool ended = ProcessEventsUntil([&] { return Ended(pid); }, 5000);
    if (!ended)
        ::kill(pid, SIGKILL);
    EXPECT_TRUE(ended) << "the query's child " << pid << " lives on";
}

// AddressSanitizer keeps freed memory in quarantine (256 MB by default) before it reuses it, so
// under it the peak counts every chunk that was read and dropped, not what was kept.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakCountsFreedMemory = true;
#else
constexpr bool kPeakCountsFreedMemory = false;
#endif

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class FloodingQuery : public FakeDesktop, public testing::WithParamInterface<const char*> { };

// A query that prints 48 MB costs no memory: the first line is kept, at most 4 KiB of it, and
// the rest is dropped as it comes. (Kept whole, that output grew the peak by several times its
// size, far beyond the bound; a larger one could outlast the query's 3 s limit on a busy machine.) A name, or 4 KiB of a line without end, both count as a
// program named.
TEST_P(FloodingQuery, KeepsAtMostTheFirstLine)
{
    WriteFile("flood", GetParam());
    const long before = PeakResidentKiB();
    EXPECT_EQ(AskAndWait(), true);
    if (kPeakCountsFreedMemory)
        GTEST_SKIP() << "the answer was right; the memory bound is not measurable under AddressSanitizer";
    EXPECT_LT(PeakResidentKiB() - before, 64 * 1024) << "peak resident memory grew by KiB";
}

INSTANTIATE_TEST_SUITE_P(Output, FloodingQuery, testing::Values("named", "unnamed"));

} // namespace

// The opener's result comes through the event loop of a core application.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

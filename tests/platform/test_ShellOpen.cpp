// ShellOpen hands the desktop a URL that names exactly the given file or address; a capture sees
// it without starting a viewer or browser.
#include "platform/gui/ShellOpen.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>

namespace {

class ShellOpenFilePath : public testing::TestWithParam<std::string> {};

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

INSTANTIATE_TEST_SUITE_P(
    Paths, ShellOpenFilePath,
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
    EXPECT_EQ(capture.Urls.front().toString().toStdString(),
              "https://brimsol.example.org/zh/index.html?from=app");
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

}  // namespace

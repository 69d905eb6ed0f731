// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a settings file in place (its folder takes no new file) when a system call fails
// halfway: the file must hold the old bytes or the whole new ones, never a mixture. This program
// defines its own pwrite and ftruncate, which the store's calls reach instead of the C library's:
// armed, each fails once on the file named, as a disk may; otherwise they pass the call on to
// the kernel. A full disk is a small tmpfs, mounted in a mount namespace of the test's own.

#include "platform/ProfileFileStore.h"

#include "tests/settings/ScratchFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace brimsol_test;

enum class TFailingCall { None, Write, Truncate };

// The one failure armed: which call, on which file, after how many bytes written (a write).
struct TArmedFailure {
    TFailingCall call = TFailingCall::None;
    std::string path;
    std::size_t bytesFirst = 0;
};
TArmedFailure gArmed;

bool IsArmedFor(TFailingCall call, int fd)
{
    if (gArmed.call != call) {
        return false;
    }
    char target[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(self.c_str(), target, sizeof target - 1);
    return length > 0 && gArmed.path == std::string(target, static_cast<std::size_t>(length));
}

ssize_t PassWrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    return syscall(SYS_pwrite64, fd, buffer, count, offset);
}

// The write armed goes part of the way (bytesFirst bytes, a short write), and the call after it
// fails with EIO; from then on every write goes through.
ssize_t InterposedWrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    if (!IsArmedFor(TFailingCall::Write, fd)) {
        return PassWrite(fd, buffer, count, offset);
    }
    if (gArmed.bytesFirst > 0) {
        const std::size_t part = std::min(count, gArmed.bytesFirst);
        gArmed.bytesFirst = 0;
        return PassWrite(fd, buffer, part, offset);
    }
    gArmed.call = TFailingCall::None;
    errno = EIO;
    return -1;
}

int InterposedTruncate(int fd, off_t length)
{
    if (IsArmedFor(TFailingCall::Truncate, fd)) {
        gArmed.call = TFailingCall::None;
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

} // namespace

// The parameters are named as in <unistd.h>, without its underscores.
extern "C" ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t offset)
{
    return InterposedWrite(fd, buf, n, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buf, std::size_t n, off64_t offset)
{
    return InterposedWrite(fd, buf, n, offset);
}

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    return InterposedTruncate(fd, length);
}

extern "C" int ftruncate64(int fd, off64_t length) noexcept
{
    return InterposedTruncate(fd, length);
}

namespace {

const std::string kShort = "[Setting]\nbChinese=1\n";
const std::string kLong =
    "; shared by the team\n[Other]\nkey=a longer value than the new content\n[Setting]\nbChinese=0\n";

bool Replace(const std::string& path, const std::string& content)
{
    return ReplaceProfileFile(path, [&](const std::string&) { return content; });
}

// A file anyone may write, in a folder nobody but root may add to: the in-place path.
class InPlaceWrite : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0); }
    void TearDown() override { chmod(scratch.path().c_str(), 0777); }

    void PutOld(const std::string& bytes)
    {
        chmod(scratch.path().c_str(), 0777);
        WriteBytes(file, bytes);
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(chmod(scratch.path().c_str(), 0555), 0);
    }

    ScratchFolder scratch;
    const std::string file = scratch / "calc.ini";
};

// Each failure comes after the first byte of the new content has reached the file.
TEST_F(InPlaceWrite, FailureHalfwayLeavesTheOldBytes)
{
    struct Case {
        const char* name;
        TFailingCall call;
        std::size_t bytesFirst;
        std::string old, content;
    };
    const Case cases[] = {
        {"cutting off the rest fails (EIO from ftruncate)", TFailingCall::Truncate, 0, kLong, kShort},
        {"a write fails halfway while the file grows", TFailingCall::Write, 10, kShort, kLong},
        {"a write fails halfway over a longer file", TFailingCall::Write, 10, kLong, kShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutOld(c.old);
        EXPECT_EQ(RunUnprivileged([&] {
                      gArmed = {c.call, file, c.bytesFirst};
                      return Replace(file, c.content);
                  }),
                  1);
        EXPECT_EQ(ReadBytes(file), c.old);
        EXPECT_EQ(scratch.Names(), std::set<std::string>{"calc.ini"});

        // Without the failure the same write goes through.
        EXPECT_EQ(RunUnprivileged([&] { return Replace(file, c.content); }), 0);
        EXPECT_EQ(ReadBytes(file), c.content);
    }
}

// The file grows on a disk that has no room for it (a tmpfs of two pages, the old content filling
// them): the write is refused before it starts, and the old bytes stay. Shrinking still works.
TEST_F(InPlaceWrite, FullDiskLeavesTheOldBytes)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    }
    const std::string disk = scratch / "disk";
    const std::string after = scratch / "after";
    std::filesystem::create_directory(disk);
    const std::string old = std::string(7900, ';') + "\n" + kShort;
    const std::string grown = old + "[More]\n" + std::string(400, 'x') + "\n";
    const std::string shrunk = kShort;
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k,mode=0777") != 0) {
            _exit(77);
        }
        const std::string inside = disk + "/calc.ini";
        WriteBytes(inside, old);
        chmod(inside.c_str(), 0666);
        chmod(disk.c_str(), 0555);
        const int grew = RunUnprivileged([&] { return Replace(inside, grown); });
        WriteBytes(after, ReadBytes(inside).value_or("<unreadable>"));
        const int shrank = RunUnprivileged([&] { return Replace(inside, shrunk); });
        const bool shrunkWritten = ReadBytes(inside) == shrunk;
        _exit(grew == 1 && shrank == 0 && shrunkWritten ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace of its own here (unshare or mount refused)";
    }
    const std::string left = ReadBytes(after).value_or("");
    EXPECT_TRUE(left == old) << "the file holds " << left.size() << " bytes, not the " << old.size()
                             << " old ones; it ends in: "
                             << left.substr(left.size() - std::min<std::size_t>(left.size(), 40));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the growing write reported success, or the shrinking one failed";
}

} // namespace

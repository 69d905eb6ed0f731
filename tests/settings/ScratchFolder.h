// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support for the settings file tests: a scratch folder removed at the end of each test,
// byte-exact file helpers, and running a piece of a test as an unprivileged user. The tests run
// as root, and root ignores file permissions, so a test about an unwritable file must drop
// privileges or it proves nothing.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace brimsol_test {

// The unprivileged account used for permission tests.
constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNoGroupGid = 65534;

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimsol-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        path_ = pattern;
        // Reachable by the unprivileged user of RunUnprivileged.
        std::filesystem::permissions(path_, std::filesystem::perms(0777));
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // Undo any read-only folder a test left behind, then remove everything.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms(0777), ignored);
            }
        }
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Names of every entry in the folder itself, for spotting left-over temporary files.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The file's bytes, or nullopt when it cannot be opened.
inline std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot stat " + path);
    }
    return status.st_mode & 07777;
}

// A second unprivileged account for the cases that need two users besides root (the owner of a
// shared folder, and another user who plants links in it). It need not exist in /etc/passwd.
constexpr uid_t kOtherUid = 4242;
constexpr gid_t kOtherGid = 4242;

// Runs `work` in a child process as `uid`/`gid` (when running as root) and returns its exit
// code: 0 when `work` returned true, 1 when false, 100 when privileges could not be dropped.
inline int RunAs(uid_t uid, gid_t gid, const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
            _exit(100);
        }
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// RunAs nobody/nogroup.
inline int RunUnprivileged(const std::function<bool()>& work)
{
    return RunAs(kNobodyUid, kNoGroupGid, work);
}

// Makes `path` belong to the user RunUnprivileged runs `work` as: nobody when running as root;
// otherwise that user is the running one, who owns it already.
inline bool GiveToTheUnprivilegedUser(const std::string& path)
{
    return geteuid() != 0 || chown(path.c_str(), kNobodyUid, kNoGroupGid) == 0;
}

// Runs `work` as RunAs does, with HOME and XDG_CONFIG_HOME set as given (nullptr: unset) and
// standard error going to the file `errors`.
inline int RunAsWith(uid_t uid, gid_t gid, const char* home, const char* configHome, const std::string& errors,
                     const std::function<bool()>& work)
{
    return RunAs(uid, gid, [&] {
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

// The content of a fixture file under tests/data/ini.
inline std::string Fixture(const std::string& name)
{
    const auto bytes = ReadBytes(std::string(BRIMSOL_TEST_DATA_DIR) + "/ini/" + name);
    if (!bytes) {
        throw std::runtime_error("missing fixture " + name);
    }
    return *bytes;
}

} // namespace brimsol_test

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An open file descriptor owned by one object and closed when it goes out of scope, for the
// platform code that works with descriptors (paths, profile files). It does no I/O itself.

#include <unistd.h>

#include <utility>

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd = -1) : fd_(fd) { }
    ~TFileDescriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) { }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0) {
                close(fd_);
            }
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership without closing.
    int Release() { return std::exchange(fd_, -1); }
    // Closes now and reports whether the kernel accepted the close (deferred write errors).
    bool Close()
    {
        const int fd = std::exchange(fd_, -1);
        return close(fd) == 0;
    }

private:
    int fd_;
};

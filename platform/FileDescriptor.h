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
    explicit TFileDescriptor(int fd = -1) : FFd(fd) { }
    ~TFileDescriptor()
    {
        if (FFd >= 0) {
            close(FFd);
        }
    }
    TFileDescriptor(TFileDescriptor&& other) noexcept : FFd(std::exchange(other.FFd, -1)) { }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (FFd >= 0) {
                close(FFd);
            }
            FFd = std::exchange(other.FFd, -1);
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int get() const { return FFd; }
    bool valid() const { return FFd >= 0; }
    // Gives up ownership without closing.
    int Release() { return std::exchange(FFd, -1); }
    // Closes now and reports whether the kernel accepted the close (deferred write errors).
    bool Close()
    {
        const int fd = std::exchange(FFd, -1);
        return close(fd) == 0;
    }

private:
    int FFd;
};

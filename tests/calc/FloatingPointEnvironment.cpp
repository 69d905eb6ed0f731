// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every test program of the pool calculation runs under the process's floating-point setting,
// made once before the first test as the application makes it first thing in main().
#include "platform/FloatingPoint.h"

#include <gtest/gtest.h>

namespace {

class TFloatingPointEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitFloatingPoint(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TFloatingPointEnvironment);

} // namespace

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs the built brimsol-solve with arguments and extra environment variables, and collects
// what it printed and its exit status.

#include <string>
#include <vector>

struct TSolveRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// `environment`: "NAME=value" entries set on top of (or in place of) a clean environment of
// LC_ALL=C, LANG=C and PATH.
TSolveRun RunSolve(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// The arguments as one line for failure messages.
std::string Joined(const std::vector<std::string>& arguments);

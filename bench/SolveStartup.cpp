// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One solve from the command line, start to exit, against /bin/true started the same way
// (posix_spawn, the same environment, standard output to /dev/null), so that the solver's
// start-up cost stays in view: the dynamic loader, the C++ and GMP libraries, reading the
// arguments and printing the answer.
//   bench_solve_startup <brimsol-solve> [rounds]      default 201 rounds
// Each round starts both once, in turns at going first. Prints the median wall time and the
// median CPU time (user + system, from wait4) of each, the ratio of the medians, and the median
// of the per-round ratios with the interval that holds the true median ratio with 95 %
// confidence; a busy machine widens it, more rounds narrow it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h> // environ, which g++ has it declare (_GNU_SOURCE)

#include "Medians.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TStart {
    double WallMicroseconds;
    double CpuMicroseconds;
};

double Microseconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
}

TStart Run(std::vector<std::string> command)
{
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    timespec begin{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &begin);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not succeed\n", argv[0]);
        std::exit(1);
    }
    const double wall =
        static_cast<double>(end.tv_sec - begin.tv_sec) * 1e6 + static_cast<double>(end.tv_nsec - begin.tv_nsec) / 1e3;
    return {wall, Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime)};
}

void Report(const char* what, const std::vector<double>& solve, const std::vector<double>& reference)
{
    std::vector<double> ratios;
    ratios.reserve(solve.size());
    for (std::size_t i = 0; i < solve.size(); ++i)
        ratios.push_back(solve[i] / reference[i]);
    std::sort(ratios.begin(), ratios.end());
    const auto [low, high] = MedianInterval(ratios.size());
    const double s = Median(solve);
    const double r = Median(reference);
    std::printf("%s\n    brimsol-solve %.0f us, true %.0f us, ratio of medians %.2f;\n"
                "    per-round ratio: median %.2f (95 %% interval %.2f to %.2f)\n",
                what, s, r, s / r, Median(ratios), ratios[low], ratios[high]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <brimsol-solve> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 201;
    const std::vector<std::string> solve{argv[1], "T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"};
    const std::vector<std::string> reference{"/bin/true", "T", "V0=10", "Vmax=20", "Vout=2", "Vin=4"};
    // A few starts first, so that both programs and their libraries are in the page cache.
    for (int i = 0; i < 5; ++i) {
        Run(solve);
        Run(reference);
    }
    std::vector<double> solveWall;
    std::vector<double> solveCpu;
    std::vector<double> referenceWall;
    std::vector<double> referenceCpu;
    for (int round = 0; round < rounds; ++round) {
        TStart a{};
        TStart b{};
        if (round % 2 == 0) {
            a = Run(solve);
            b = Run(reference);
        } else {
            b = Run(reference);
            a = Run(solve);
        }
        solveWall.push_back(a.WallMicroseconds);
        solveCpu.push_back(a.CpuMicroseconds);
        referenceWall.push_back(b.WallMicroseconds);
        // The kernel counts CPU time in ticks for so short a process; a zero would make no ratio.
        referenceCpu.push_back(std::max(b.CpuMicroseconds, 1.0));
        solveCpu.back() = std::max(solveCpu.back(), 1.0);
    }
    std::printf("rounds: %d (medians)\n", rounds);
    Report("start to exit, wall time", solveWall, referenceWall);
    Report("CPU time, user and system", solveCpu, referenceCpu);
    return 0;
}

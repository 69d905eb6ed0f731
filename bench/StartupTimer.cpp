// Start-up measurement: time from starting a program to its first top-level window being mapped,
// and the program's peak resident memory, for the program and a reference measured in the same
// run, alternating, on an X display without a window manager (so windows map on the root).
//
//   bench_startup <program> <reference> [rounds]
//
// Each round starts the program in an empty temporary folder, waits for a MapNotify of a window
// larger than 1x1, ends it with SIGTERM and reads ru_maxrss from wait4. Prints medians and the
// ratios program / reference.

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TSample {
    double startupMs;
    long peakKiB;
};

bool WaitForMap(Display* display, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width > 1 &&
                attributes.height > 1)
                return true;
        }
        usleep(200);
    }
    return false;
}

TSample RunOnce(Display* display, const std::string& program)
{
    char folder[] = "/tmp/brimsol-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    const std::string copy = std::string(folder) + "/program";
    const std::string command = "cp '" + program + "' '" + copy + "'";
    if (std::system(command.c_str()) != 0)
        std::exit(2);

    XSync(display, True); // drop events of earlier rounds
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(copy.c_str(), copy.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool mapped = WaitForMap(display, start + std::chrono::seconds(20));
    const auto end = std::chrono::steady_clock::now();
    if (!mapped)
        std::fprintf(stderr, "%s: no window mapped\n", program.c_str());
    usleep(200 * 1000); // let the first paint finish, so the peak includes it
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::string cleanup = "rm -rf '" + std::string(folder) + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder);
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program> <reference> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<double> programMs, referenceMs;
    std::vector<long> programKiB, referenceKiB;
    RunOnce(display, argv[1]); // warm the file cache for both
    RunOnce(display, argv[2]);
    for (int round = 0; round < rounds; ++round) {
        const TSample reference = RunOnce(display, argv[2]);
        const TSample program = RunOnce(display, argv[1]);
        referenceMs.push_back(reference.startupMs);
        referenceKiB.push_back(reference.peakKiB);
        programMs.push_back(program.startupMs);
        programKiB.push_back(program.peakKiB);
    }
    const double pMs = Median(programMs), rMs = Median(referenceMs);
    const long pKiB = Median(programKiB), rKiB = Median(referenceKiB);
    std::printf("rounds: %d (medians)\n", rounds);
    std::printf("start-up to window mapped: program %.1f ms, reference %.1f ms, ratio %.3f\n", pMs, rMs, pMs / rMs);
    std::printf("peak resident memory:      program %ld KiB, reference %ld KiB, ratio %.3f\n", pKiB, rKiB,
                static_cast<double>(pKiB) / static_cast<double>(rKiB));
    XCloseDisplay(display);
    return 0;
}

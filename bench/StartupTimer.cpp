// Start-up measurement: time from starting a program to its first top-level window being mapped,
// the program's peak resident memory, and the time from a close request to the process's end,
// for the program and a reference measured in the same run, alternating, on an X display
// without a window manager (so windows map on the root).
//
//   bench_startup <program> <reference> [rounds]
//
// Each round starts the program twice in one temporary folder: first when the folder is empty
// (the first run, whose exit creates the settings file) and again once the file is there (every
// later run). Each start waits for a MapNotify of a window larger than 1x1, asks that window to
// close as a window manager does (WM_DELETE_WINDOW), waits for the process to end and reads
// ru_maxrss from wait4. Prints medians and the ratios program / reference; start-up and memory
// are those of the first run. Each measure is reported as the ratio of the two medians and as
// the median of the ratios within each round.

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TSample {
    double startupMs;
    long peakKiB;
    double exitMs;
};

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The first window larger than 1x1 mapped before the deadline, or None.
Window WaitForMap(Display* display, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width > 1
                && attributes.height > 1)
                return event.xmap.window;
        }
        usleep(200);
    }
    return None;
}

// The close request a window manager sends for the close box.
void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for the child to end; a child that ignores the close request is killed after 10 s. A
// process descriptor wakes this process the moment the child ends, so the exit time is not
// rounded up to a polling interval; polling every millisecond is the fallback.
int WaitForExit(pid_t child, rusage& usage)
{
    int status = 0;
    // Called through syscall(): Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (process >= 0) {
        pollfd ended{process, POLLIN, 0};
        const bool inTime = poll(&ended, 1, 10 * 1000) == 1;
        close(process);
        if (inTime && wait4(child, &status, 0, &usage) == child)
            return status;
    } else {
        for (int polls = 0; polls < 10000; ++polls) {
            if (wait4(child, &status, WNOHANG, &usage) == child)
                return status;
            usleep(1000);
        }
    }
    kill(child, SIGKILL);
    wait4(child, &status, 0, &usage);
    return status;
}

// One start of the program copy `copy` and its close request.
TSample RunOnce(Display* display, const std::string& program, const std::string& copy)
{
    XSync(display, True); // drop events of earlier rounds
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(copy.c_str(), copy.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const Window mapped = WaitForMap(display, start + std::chrono::seconds(20));
    const auto shown = Clock::now();
    usleep(200 * 1000); // let the first paint finish, so the peak includes it
    rusage usage{};
    auto closing = Clock::now();
    if (mapped != None) {
        RequestClose(display, mapped);
        closing = Clock::now();
    } else {
        std::fprintf(stderr, "%s: no window mapped\n", program.c_str());
        kill(child, SIGTERM);
    }
    const int status = WaitForExit(child, usage);
    const auto ended = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s: did not exit with 0 (status %d)\n", program.c_str(), status);
    return {MsBetween(start, shown), usage.ru_maxrss, MsBetween(closing, ended)};
}

struct TRound {
    TSample first; // in an empty folder
    TSample later; // with the first run's files beside it
};

TRound RunRound(Display* display, const std::string& program)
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
    TRound round;
    round.first = RunOnce(display, program, copy);
    round.later = RunOnce(display, program, copy);
    const std::string cleanup = "rm -rf '" + std::string(folder) + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder);
    return round;
}

template <class T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One measure of the program and of the reference, a value of each per round.
struct TSeries {
    std::vector<double> program, reference;

    void Add(double programValue, double referenceValue)
    {
        program.push_back(programValue);
        reference.push_back(referenceValue);
    }
    // The ratio within each round, where both ran a moment apart: slow drifts of the machine's
    // speed cancel out in it, as they do not between the two overall medians.
    std::vector<double> RoundRatios() const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < program.size(); ++i)
            ratios.push_back(program[i] / reference[i]);
        return ratios;
    }
};

void Report(const char* what, const char* unit, const TSeries& series)
{
    std::vector<double> ratios = series.RoundRatios();
    std::sort(ratios.begin(), ratios.end());
    const double p = Median(series.program), r = Median(series.reference);
    std::printf("%s\n    program %.1f %s, reference %.1f %s, ratio of medians %.3f;\n"
                "    per-round ratio: median %.3f, middle half %.3f to %.3f\n",
                what, p, unit, r, unit, p / r, Median(ratios), ratios[ratios.size() / 4],
                ratios[ratios.size() * 3 / 4]);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program> <reference> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    if (rounds < 1) {
        std::fprintf(stderr, "rounds must be at least 1\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    TSeries startup, memory, firstExit, laterExit;
    RunRound(display, argv[1]); // warm the file cache for both
    RunRound(display, argv[2]);
    for (int round = 0; round < rounds; ++round) {
        // The two take turns at going first, so neither always runs on the other's heels.
        const bool referenceFirst = round % 2 == 0;
        const TRound earlier = RunRound(display, referenceFirst ? argv[2] : argv[1]);
        const TRound later = RunRound(display, referenceFirst ? argv[1] : argv[2]);
        const TRound& reference = referenceFirst ? earlier : later;
        const TRound& program = referenceFirst ? later : earlier;
        startup.Add(program.first.startupMs, reference.first.startupMs);
        memory.Add(static_cast<double>(program.first.peakKiB), static_cast<double>(reference.first.peakKiB));
        firstExit.Add(program.first.exitMs, reference.first.exitMs);
        laterExit.Add(program.later.exitMs, reference.later.exitMs);
    }
    std::printf("rounds: %d (medians)\n", rounds);
    Report("start-up to window mapped:", "ms", startup);
    Report("peak resident memory:", "KiB", memory);
    Report("close request to exit, first run (settings file created):", "ms", firstExit);
    Report("close request to exit, later run (settings file there, setting unchanged):", "ms", laterExit);
    XCloseDisplay(display);
    return 0;
}

// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up measurement: for the program and a reference measured in the same run, alternating,
// on the X display in DISPLAY (with or without a window manager):
//   - start to window mapped: from starting the process to its main window's MapNotify;
//   - start to first paint: to the first drawing into that window the X server reports
//     (DAMAGE extension), i.e. the moment the user sees the controls rather than an empty frame;
//   - peak resident memory (ru_maxrss from wait4) and anonymous memory (RssAnon of
//     /proc/<pid>/status once the first paint is done);
//   - close request to exit: from WM_DELETE_WINDOW, as a window manager sends it for the close
//     box, to the process's end;
//   - instructions the main thread executes in user space from the start to the close request
//     (start-up, first paint, the settling time) and from the close request to the exit, where
//     the machine offers the counter: the work itself, which a busy machine does not change.
//
//   bench_startup <program> <reference> [rounds]      (41 rounds unless told)
//
// Each round starts the program twice in one temporary folder: first when the folder is empty
// (the first run, whose exit creates the settings file) and again once the file is there (every
// later run). The main window is the first window larger than 1x1 whose _NET_WM_PID is the
// process started; every window created on the root is watched from its creation on, so a window
// manager's reparenting changes nothing. Prints medians and the ratios program / reference;
// start-up, paint and memory are those of the first run. Each measure is reported as the ratio of
// the two medians and as the median of the ratios within each round, with the interval that
// holds the true median ratio with 95 % confidence: on a busy machine, more rounds narrow it.

#include "CloseRequest.h"
#include "Medians.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/perf_event.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Rounds when none are asked for: with 41, the 95 % interval of a median runs from the 14th to
// the 28th of the 41 sorted ratios (MedianInterval), narrow enough on a quiet machine.
constexpr int kDefaultRounds = 41;

// Long enough after the first paint for the rest of the first showing (the window manager's
// frame, a repaint it causes), so the peak includes it.
constexpr auto kSettleTime = std::chrono::milliseconds(200);

struct TSample {
    double mappedMs;
    double paintedMs;
    long peakKiB;
    long anonymousKiB;
    double exitMs;
    double startMillions; // instructions until the close request, -1 without a counter
    double exitMillions;  // instructions from the close request to the exit
};

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Windows go away while they are watched (a toolkit creates and drops helper windows); the
// errors that causes are expected.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

class TWatcher {
public:
    explicit TWatcher(Display* display) : display_(display)
    {
        int errorBase = 0;
        if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    // Forgets the windows of an earlier start and drops its events.
    void Reset()
    {
        XSync(display_, True);
        watched_.clear();
        main_ = None;
        mapped_ = painted_ = {};
    }

    // Handles events until `deadline`, or until `done()` holds.
    template <class Done> void Run(Clock::time_point deadline, Done done)
    {
        while (!done() && Clock::now() < deadline) {
            if (!XPending(display_)) {
                pollfd connection{ConnectionNumber(display_), POLLIN, 0};
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                poll(&connection, 1, static_cast<int>(std::max<long>(1, left.count())));
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            Handle(event);
        }
    }

    void WaitForPaint(pid_t child, Clock::time_point deadline)
    {
        child_ = child;
        Run(deadline, [this] { return painted_ != Clock::time_point{}; });
    }

    Window MainWindow() const { return main_; }
    Clock::time_point Mapped() const { return mapped_; }
    Clock::time_point Painted() const { return painted_; }

private:
    void Handle(const XEvent& event)
    {
        const auto now = Clock::now();
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display_)) {
            const Window window = event.xcreatewindow.window;
            if (!watched_.insert(window).second)
                return;
            XSelectInput(display_, window, StructureNotifyMask);
            XDamageCreate(display_, window, XDamageReportNonEmpty);
            return;
        }
        if (event.type == MapNotify && main_ == None && IsMainWindow(event.xmap.window)) {
            main_ = event.xmap.window;
            mapped_ = now;
            return;
        }
        if (event.type == damageEventBase_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable == main_ && main_ != None && painted_ == Clock::time_point{})
                painted_ = now;
        }
    }

    bool IsMainWindow(Window window)
    {
        if (!watched_.contains(window))
            return false;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.width <= 1 || attributes.height <= 1)
            return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &count, &after, &data)
            == Success;
        const bool ours = read && data && format == 32 && count == 1
            && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == child_;
        if (data)
            XFree(data);
        return ours;
    }

    Display* display_;
    int damageEventBase_ = 0;
    Atom pidAtom_ = None;
    pid_t child_ = 0;
    std::set<Window> watched_;
    Window main_ = None;
    Clock::time_point mapped_, painted_;
};

// RssAnon of a running process, in KiB; -1 when it cannot be read.
long AnonymousKiB(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "RssAnon:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Counts the instructions the main thread of a process executes in user space from its exec on;
// the toolkit's helper threads, whose counts would only come in once they end, are not in it.
// Reads -1 where the machine offers no counter (perf_event_paranoid, a virtual machine without).
class TInstructionCounter {
public:
    explicit TInstructionCounter(pid_t process)
    {
        perf_event_attr attribute{};
        attribute.type = PERF_TYPE_HARDWARE;
        attribute.size = sizeof attribute;
        attribute.config = PERF_COUNT_HW_INSTRUCTIONS;
        attribute.disabled = 1;
        attribute.enable_on_exec = 1;
        attribute.exclude_kernel = 1;
        attribute.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attribute, process, -1, -1, PERF_FLAG_FD_CLOEXEC));
    }
    ~TInstructionCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TInstructionCounter(const TInstructionCounter&) = delete;
    TInstructionCounter& operator=(const TInstructionCounter&) = delete;

    // Millions of instructions so far, or -1.
    double Millions() const
    {
        std::uint64_t count = 0;
        if (fd_ < 0 || read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
            return -1;
        return static_cast<double>(count) / 1e6;
    }

private:
    int fd_ = -1;
};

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
TSample RunOnce(Display* display, TWatcher& watcher, const std::string& program, const std::string& copy)
{
    watcher.Reset();
    // The child waits at the pipe until its instruction counter is attached.
    int go[2];
    if (pipe2(go, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        std::exit(2);
    }
    const pid_t child = fork();
    if (child == 0) {
        char byte;
        close(go[1]);
        if (read(go[0], &byte, 1) != 1)
            _exit(126);
        execl(copy.c_str(), copy.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(go[0]);
    const TInstructionCounter instructions(child);
    const auto start = Clock::now();
    if (write(go[1], "g", 1) != 1)
        std::perror("write");
    close(go[1]);
    watcher.WaitForPaint(child, start + std::chrono::seconds(20));
    const Window mapped = watcher.MainWindow();
    const auto painted = watcher.Painted();
    if (mapped != None && painted == Clock::time_point{})
        std::fprintf(stderr, "%s: window mapped, no paint seen\n", program.c_str());
    watcher.Run(Clock::now() + kSettleTime, [] { return false; });
    const long anonymous = AnonymousKiB(child);
    rusage usage{};
    const double startMillions = instructions.Millions();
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
    const auto paintedOrNow = painted == Clock::time_point{} ? ended : painted;
    return {MsBetween(start, watcher.Mapped() == Clock::time_point{} ? ended : watcher.Mapped()),
            MsBetween(start, paintedOrNow),
            usage.ru_maxrss,
            anonymous,
            MsBetween(closing, ended),
            startMillions,
            startMillions < 0 ? -1 : instructions.Millions() - startMillions};
}

struct TRound {
    TSample first; // in an empty folder
    TSample later; // with the first run's files beside it
};

TRound RunRound(Display* display, TWatcher& watcher, const std::string& program)
{
    char folder[] = "/tmp/brimsol-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    // Copied and removed by the library, not by a shell: any character may be in the names.
    const std::string copy = std::string(folder) + "/program";
    std::error_code failure;
    if (!std::filesystem::copy_file(program, copy, failure)) {
        std::fprintf(stderr, "cannot copy %s: %s\n", program.c_str(), failure.message().c_str());
        std::exit(2);
    }
    TRound round;
    round.first = RunOnce(display, watcher, program, copy);
    round.later = RunOnce(display, watcher, program, copy);
    if (std::filesystem::remove_all(folder, failure) == static_cast<std::uintmax_t>(-1))
        std::fprintf(stderr, "could not remove %s: %s\n", folder, failure.message().c_str());
    return round;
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
    if (series.program.empty())
        return;
    std::vector<double> ratios = series.RoundRatios();
    std::sort(ratios.begin(), ratios.end());
    const double p = Median(series.program);
    const double r = Median(series.reference);
    const auto [low, high] = MedianInterval(ratios.size());
    std::printf("%s\n    program %.1f %s, reference %.1f %s, ratio of medians %.3f;\n"
                "    per-round ratio: median %.3f (95 %% interval %.3f to %.3f), middle half %.3f to %.3f\n",
                what, p, unit, r, unit, p / r, Median(ratios), ratios[low], ratios[high], ratios[ratios.size() / 4],
                ratios[ratios.size() * 3 / 4]);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program> <reference> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : kDefaultRounds;
    if (rounds < 1) {
        std::fprintf(stderr, "rounds must be at least 1\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    TWatcher watcher(display);

    // NOLINTNEXTLINE(readability-isolate-declaration): eight series of one kind, filled side by side
    TSeries mapped, painted, memory, anonymous, firstExit, laterExit, startInstructions, exitInstructions;
    RunRound(display, watcher, argv[1]); // warm the file cache for both
    RunRound(display, watcher, argv[2]);
    for (int round = 0; round < rounds; ++round) {
        // The two take turns at going first, so neither always runs on the other's heels.
        const bool referenceFirst = round % 2 == 0;
        const TRound earlier = RunRound(display, watcher, referenceFirst ? argv[2] : argv[1]);
        const TRound later = RunRound(display, watcher, referenceFirst ? argv[1] : argv[2]);
        const TRound& reference = referenceFirst ? earlier : later;
        const TRound& program = referenceFirst ? later : earlier;
        mapped.Add(program.first.mappedMs, reference.first.mappedMs);
        painted.Add(program.first.paintedMs, reference.first.paintedMs);
        memory.Add(static_cast<double>(program.first.peakKiB), static_cast<double>(reference.first.peakKiB));
        anonymous.Add(static_cast<double>(program.first.anonymousKiB),
                      static_cast<double>(reference.first.anonymousKiB));
        firstExit.Add(program.first.exitMs, reference.first.exitMs);
        laterExit.Add(program.later.exitMs, reference.later.exitMs);
        if (program.first.startMillions > 0 && reference.first.startMillions > 0) {
            startInstructions.Add(program.first.startMillions, reference.first.startMillions);
            exitInstructions.Add(program.first.exitMillions, reference.first.exitMillions);
        }
    }
    std::printf("rounds: %d (medians)\n", rounds);
    Report("start to window mapped:", "ms", mapped);
    Report("start to first paint:", "ms", painted);
    Report("peak resident memory:", "KiB", memory);
    Report("anonymous memory after the first paint:", "KiB", anonymous);
    Report("close request to exit, first run (settings file created):", "ms", firstExit);
    Report("close request to exit, later run (settings file there, setting unchanged):", "ms", laterExit);
    if (startInstructions.program.empty())
        std::printf("instructions: no counter on this machine\n");
    Report("instructions of the main thread, start to close request (first run):", "M", startInstructions);
    Report("instructions of the main thread, close request to exit (first run):", "M", exitInstructions);
    XCloseDisplay(display);
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives programs under an X server for the benchmarks (DISPLAY names it).
//
//   bench_xdriver start TITLE SETTLE_MS -- PROGRAM ARGS...
//     Starts PROGRAM, waits until a window titled TITLE of it is mapped, waits SETTLE_MS more,
//     then ends it. Prints "mapped_ms", the CPU it had used by then "cpu_ms", "peak_rss_kb" and
//     "qtpdf_loaded" (0 or 1).
//   bench_xdriver drag WIDTH HEIGHT EVENTS RATE_HZ PID...
//     Presses the first button, moves the pointer EVENTS times at RATE_HZ round a loop of the
//     WIDTH x HEIGHT screen and releases it, all through XTest. Prints for each PID the CPU
//     time (user + system) it spent from the press until it was idle again: "cpu_ms PID MS".

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "bench_xdriver: %s\n", message.c_str());
    std::exit(1);
}

// utime + stime of a process, in clock ticks.
long long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto paren = text.rfind(')'); // the command name may hold spaces
    if (paren == std::string::npos)
        fail("no /proc stat for " + std::to_string(pid));
    std::istringstream fields(text.substr(paren + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) { // field 3 is the state
        if (i == 14)
            utime = std::stoll(field);
        else if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

double ticksToMs(long long ticks) { return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK)); }

// Waits until the process has used no CPU for a while (a tick is 10 ms: 300 ms without one).
void waitIdle(pid_t pid)
{
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    long long last = cpuTicks(pid);
    int still = 0;
    while (still < 3 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long long now = cpuTicks(pid);
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

std::string statusField(pid_t pid, const std::string &name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream value(line.substr(name.size() + 1));
            std::string v;
            value >> v;
            return v;
        }
    }
    return "0";
}

bool mapsHold(pid_t pid, const std::string &library)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(in, line);)
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

std::string windowTitle(Display *dpy, Window w)
{
    char *name = nullptr;
    std::string title;
    if (XFetchName(dpy, w, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

bool windowOf(Display *dpy, Window w, pid_t pid)
{
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    bool same = false;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data && count == 1)
        same = pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
    if (data)
        XFree(data);
    return same;
}

int ignoreErrors(Display *, XErrorEvent *) { return 0; } // windows may go while we look at them

void stopProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int start(int argc, char **argv)
{
    if (argc < 6 || std::strcmp(argv[4], "--") != 0)
        fail("usage: start TITLE SETTLE_MS -- PROGRAM ARGS...");
    const std::string title = argv[2];
    const int settleMs = std::atoi(argv[3]);
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    pid_t pid = 0;
    const auto started = Clock::now();
    if (posix_spawn(&pid, argv[5], nullptr, nullptr, argv + 5, environ) != 0)
        fail(std::string("cannot start ") + argv[5]);

    // Every new top-level window is watched for its own MapNotify, which comes once the window
    // manager has framed and mapped it.
    const auto deadline = started + std::chrono::seconds(30);
    double mappedMs = -1;
    long long cpuAtMap = 0;
    const auto mapped = [&](Window w) {
        if (windowOf(dpy, w, pid) && windowTitle(dpy, w) == title) {
            mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            cpuAtMap = cpuTicks(pid);
        }
    };
    while (mappedMs < 0) {
        if (Clock::now() > deadline || waitpid(pid, nullptr, WNOHANG) == pid)
            fail("no window titled " + title + " was mapped");
        if (!XPending(dpy)) {
            pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
            poll(&fd, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const Window w = event.xcreatewindow.window;
            XSelectInput(dpy, w, StructureNotifyMask);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(dpy, w, &attributes) && attributes.map_state != IsUnmapped)
                mapped(w);
        } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
            mapped(event.xmap.window);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    std::printf("mapped_ms %.2f\ncpu_ms %.1f\npeak_rss_kb %s\nqtpdf_loaded %d\n", mappedMs, ticksToMs(cpuAtMap),
                statusField(pid, "VmHWM").c_str(), mapsHold(pid, "libQt6Pdf") ? 1 : 0);
    stopProcess(pid);
    XCloseDisplay(dpy);
    return 0;
}

int drag(int argc, char **argv)
{
    if (argc < 7)
        fail("usage: drag WIDTH HEIGHT EVENTS RATE_HZ PID...");
    const double w = std::atof(argv[2]), h = std::atof(argv[3]);
    const int events = std::atoi(argv[4]);
    const double rate = std::atof(argv[5]);
    std::vector<pid_t> pids;
    for (int i = 6; i < argc; ++i)
        pids.push_back(pid_t(std::atoi(argv[i])));
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        fail("cannot open the display");
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor))
        fail("the X server has no XTest");

    // The pointer runs loops of 2 s below and right of the press, about 10 px a move at
    // 1920 x 1080: the box grows and shrinks between 3 % and 27 % of the screen's width and
    // height, the size of what one measures on a screen.
    const int anchorX = int(w * 0.3), anchorY = int(h * 0.3);
    const auto point = [&](int i) {
        const double angle = 2 * M_PI * i / 250.0;
        return std::pair<int, int>(int(w * (0.45 + 0.12 * std::cos(angle))), int(h * (0.45 + 0.12 * std::sin(angle))));
    };

    XTestFakeMotionEvent(dpy, -1, anchorX, anchorY, CurrentTime);
    XSync(dpy, False);
    waitIdle(pids.front());
    std::vector<long long> before;
    for (pid_t pid : pids)
        before.push_back(cpuTicks(pid));

    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto next = Clock::now();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    for (int i = 0; i < events; ++i) {
        next += period;
        std::this_thread::sleep_until(next);
        const auto [x, y] = point(i);
        XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
        XFlush(dpy);
    }
    std::this_thread::sleep_until(next + period);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    waitIdle(pids.front());
    for (size_t i = 0; i < pids.size(); ++i)
        std::printf("cpu_ms %d %.1f\n", int(pids[i]), ticksToMs(cpuTicks(pids[i]) - before[i]));
    XCloseDisplay(dpy);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "start") == 0)
        return start(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "drag") == 0)
        return drag(argc, argv);
    fail("usage: bench_xdriver start|drag ...");
}

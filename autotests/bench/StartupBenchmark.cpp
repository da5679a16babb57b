// Start-up of the tester against a bare window: the time from process
// start until its window is mapped, and its resident memory once shown,
// over alternating starts under a private Xvfb; prints medians and ratios.
// Programs whose names end in ".exe" (the Windows build's, against its bare
// window with common controls 6) run under Wine through scripts/wine-run.sh,
// in the prefix WINEPREFIX names (or build-windows/wine-prefix).
//
//   px9_startup_benchmark <tester> <bare-window> [rounds]   (default 9 rounds)
//   px9_startup_benchmark build-windows/bin/px9tester9x.exe build-windows/bin/px9_bare_window.exe 15
#include "VirtualDisplay.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Sample {
    double seconds;
    long residentKiB;
};

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

bool underWine(const std::string& program)
{
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

// Starts program and waits for the first top-level window to be mapped.
Sample measure(Display* x, const std::string& program, const std::string& runtimeDir)
{
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, True);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The device-name folder the program makes at start-up goes there too.
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", runtimeDir.c_str(), 1);
        if (underWine(program))
            execl(PX9_WINE_RUN, PX9_WINE_RUN, program.c_str(), static_cast<char*>(nullptr));
        else
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Sample sample{-1, -1};
    const auto deadline = start + 30s;
    while (Clock::now() < deadline && sample.seconds < 0) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            // Not a menu or tooltip (Wine maps none at start-up, but only a
            // top-level window counts).
            if (event.type == MapNotify && !event.xmap.override_redirect && sample.seconds < 0)
                sample.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(200us);
    }
    // Let the first paint finish before reading the memory it holds.
    std::this_thread::sleep_for(300ms);
    sample.residentKiB = residentKiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XSelectInput(x, DefaultRootWindow(x), NoEventMask);
    if (sample.seconds < 0) {
        std::fprintf(stderr, "%s showed no window\n", program.c_str());
        std::exit(1);
    }
    return sample;
}

template <typename Field>
double median(const std::vector<Sample>& samples, Field field)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(double(field(sample)));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <tester> <bare-window> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    std::optional<VirtualDisplay> server;
    try {
        server.emplace();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    const std::string& display = server->name();
    setenv("DISPLAY", display.c_str(), 1);
    Display* x = XOpenDisplay(display.c_str());

    char pattern[] = "/tmp/px9-startup-XXXXXX";
    const std::string runtimeDir = mkdtemp(pattern);

    std::vector<Sample> tester, bare;
    measure(x, argv[1], runtimeDir);  // warm the caches for both
    measure(x, argv[2], runtimeDir);
    for (int round = 0; round < rounds; ++round) {
        tester.push_back(measure(x, argv[1], runtimeDir));
        bare.push_back(measure(x, argv[2], runtimeDir));
    }
    XCloseDisplay(x);
    server.reset();
    std::filesystem::remove_all(runtimeDir);

    const auto seconds = [](const Sample& s) { return s.seconds; };
    const auto memory = [](const Sample& s) { return s.residentKiB; };
    std::printf("%d alternating starts each\n", rounds);
    std::printf("tester: start to shown %.1f ms, resident %.0f KiB\n", median(tester, seconds) * 1000,
                median(tester, memory));
    std::printf("bare:   start to shown %.1f ms, resident %.0f KiB\n", median(bare, seconds) * 1000,
                median(bare, memory));
    std::printf("ratio time %.3f, memory %.3f (goal: %s)\n", median(tester, seconds) / median(bare, seconds),
                median(tester, memory) / median(bare, memory),
                underWine(argv[1]) ? "time at most 1.5 under Wine" : "both at most 1.15");
    return 0;
}

// Measures, from outside, how long a program takes from its start until the X
// server maps its window of a given title, and its peak memory by then. The
// program and its baselines start in alternating rounds; the medians are
// compared, the program against each baseline.
//
//   window_start ROUNDS "PROGRAM [ARGUMENT]" TITLE "BASELINE [ARGUMENT]" TITLE...
//
// Runs on any X server; the bench target uses Xvfb, where no window manager
// reparents windows, so the programs' windows are children of the root.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Patience = std::chrono::seconds(30);
// Time the window gets after mapping to paint, so the memory of the first
// frame counts; it is not part of the start time.
constexpr auto Settle = std::chrono::milliseconds(500);

struct Start {
    double milliseconds = 0;
    double peakMiB = 0;
};

std::string windowTitle(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr)
        XFree(data);
    return title;
}

// Waits for the next X event, or until the deadline.
bool nextEvent(Display* display, XEvent& event, Clock::time_point deadline)
{
    while (XPending(display) == 0) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval timeout{static_cast<time_t>(micro / 1000000),
                        static_cast<suseconds_t>(micro % 1000000)};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        if (select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout) < 0 &&
            errno != EINTR)
            return false;
    }
    XNextEvent(display, &event);
    return true;
}

std::optional<Start> measure(Display* display, const std::string& command, const std::string& title)
{
    const std::string::size_type space = command.find(' ');
    const std::string program = command.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : command.substr(space + 1);
    XSync(display, True);
    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (argument.empty())
            execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        else
            execlp(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        std::perror(program.c_str());
        _exit(127);
    }
    if (child < 0)
        return std::nullopt;

    std::optional<Clock::time_point> shown;
    XEvent event;
    while (!shown && nextEvent(display, event, started + Patience)) {
        if (event.type == MapNotify && windowTitle(display, event.xmap.window) == title)
            shown = Clock::now();
    }
    if (shown) {
        const auto settled = *shown + Settle;
        while (nextEvent(display, event, settled)) {
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!shown) {
        std::fprintf(stderr, "%s showed no window titled \"%s\"\n", command.c_str(), title.c_str());
        return std::nullopt;
    }
    return Start{std::chrono::duration<double, std::milli>(*shown - started).count(),
                 static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The command without its folder, for the report.
std::string shortName(const std::string& command)
{
    const std::string::size_type space = command.find(' ');
    const std::string::size_type slash = command.rfind('/', space);
    return slash == std::string::npos ? command : command.substr(slash + 1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Qt warns on every start without a runtime folder, which a desktop session
// always has: one is made for the run where none is set, and removed after.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        if (std::getenv("XDG_RUNTIME_DIR") != nullptr)
            return;
        std::string folder = "/tmp/window-start-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        made_ = folder;
    }
    ~RuntimeFolder()
    {
        std::error_code ignored;
        if (!made_.empty())
            std::filesystem::remove_all(made_, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    RuntimeFolder(RuntimeFolder&&) = delete;
    RuntimeFolder& operator=(RuntimeFolder&&) = delete;

private:
    std::string made_;
};

int main(int argc, char** argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() < 6 || arguments.size() % 2 != 0) {
        std::fprintf(stderr, "usage: window_start ROUNDS \"PROGRAM [ARGUMENT]\" TITLE "
                             "\"BASELINE [ARGUMENT]\" TITLE...\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(arguments[1]));
    const RuntimeFolder runtimeFolder;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    struct Side {
        std::string command;
        std::string title;
        std::vector<double> milliseconds;
        std::vector<double> peakMiB;
    };
    std::vector<Side> sides;
    for (std::size_t i = 2; i + 1 < arguments.size(); i += 2)
        sides.push_back({arguments[i], arguments[i + 1], {}, {}});

    // The first start of each fills the caches of fonts and libraries; it does not count.
    for (Side& side : sides) {
        if (!measure(display, side.command, side.title))
            return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (Side& side : sides) {
            const std::optional<Start> start = measure(display, side.command, side.title);
            if (!start)
                return 1;
            side.milliseconds.push_back(start->milliseconds);
            side.peakMiB.push_back(start->peakMiB);
        }
    }
    XCloseDisplay(display);

    const Side& program = sides.front();
    const double time = median(program.milliseconds);
    const double memory = median(program.peakMiB);
    std::printf("\nMedians of %d alternating starts, to the window shown:\n", rounds);
    std::printf("%-28s %7.1f ms, peak %5.1f MiB\n", shortName(program.command).c_str(), time,
                memory);
    for (auto side = sides.begin() + 1; side != sides.end(); ++side) {
        const double baseTime = median(side->milliseconds);
        const double baseMemory = median(side->peakMiB);
        std::printf("%-28s %7.1f ms, peak %5.1f MiB: %5.2f× the time (target ≤ 1.2×) %s, "
                    "%+5.1f MiB (target ≤ +10 MiB) %s\n",
                    shortName(side->command).c_str(), baseTime, baseMemory, time / baseTime,
                    time <= 1.2 * baseTime ? "met" : "MISSED", memory - baseMemory,
                    memory - baseMemory <= 10 ? "met" : "MISSED");
    }
    return 0;
}

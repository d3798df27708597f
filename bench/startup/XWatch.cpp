// Starts a program and reports, from the X server's side, when its tray icon was docked in the
// tray host and when its main window was mapped, with its CPU time and memory then.
//
//   bench_xwatch <tray|window> <timeout-seconds> -- program [arguments...]
//
// Prints "tray_ms=... window_ms=... cpu_ms=... settled_cpu_ms=... settled_cpu_us=... rss_kb=...
// peak_kb=..." (times from the start of the program, -1 for an event that did not come; CPU time
// at the last awaited event and a second later, in clock ticks of 10 ms from /proc, and a second
// later to the microsecond as the kernel reports it for the ended process; memory a second
// later), then ends the program. With "tray" it
// waits for the icon only, with "window" for both.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

long PidOf(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

long CpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // After the name come the fields from 3 (the state) on; utime and stime are 14 and 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            utime = std::atol(field.c_str());
        if (number == 15)
            stime = std::atol(field.c_str());
    }
    return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

// The CPU time of every thread the process has now, to the nanosecond (from the scheduler's
// statistics; a thread that has already ended is not counted).
long ThreadsCpuUs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    long long ns = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        long long running = 0;
        if (stat >> running)
            ns += running;
    }
    closedir(folder);
    return static_cast<long>(ns / 1000);
}

long StatusKb(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: %s <tray|window> <timeout-seconds> -- program [args...]\n",
                     argv[0]);
        return 2;
    }
    const bool wantWindow = std::strcmp(argv[1], "window") == 0;
    const double timeout = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    const auto since = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    long trayMs = -1;
    long windowMs = -1;
    long cpuMs = -1;
    const int fd = ConnectionNumber(display);
    while ((trayMs < 0 || (wantWindow && windowMs < 0)) &&
           static_cast<double>(since()) < timeout * 1000) {
        if (!XPending(display)) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval wait{0, 20000};
            select(fd + 1, &set, nullptr, nullptr, &wait);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ReparentNotify && event.xreparent.parent != root && trayMs < 0 &&
            PidOf(display, event.xreparent.window) == child) {
            trayMs = since();
        } else if (event.type == MapNotify && windowMs < 0 &&
                   PidOf(display, event.xmap.window) == child) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) &&
                attributes.width >= 200 && attributes.height >= 100)
                windowMs = since();
        }
    }
    cpuMs = CpuMs(child);
    // Memory and CPU time once the program has settled after what was awaited.
    usleep(1000 * 1000);
    const long settledCpuMs = CpuMs(child);
    const long threadsCpuUs = ThreadsCpuUs(child);
    const long rss = StatusKb(child, "VmRSS:");
    const long peak = StatusKb(child, "VmHWM:");
    kill(child, SIGKILL);
    // The kernel's own account of the ended process, to the microsecond and with every thread,
    // also those already gone: /proc counts in clock ticks of 10 ms.
    rusage usage{};
    long settledCpuUs = -1;
    if (wait4(child, nullptr, 0, &usage) == child)
        settledCpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L +
                       usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("tray_ms=%ld window_ms=%ld cpu_ms=%ld settled_cpu_ms=%ld settled_cpu_us=%ld "
                "threads_cpu_us=%ld rss_kb=%ld peak_kb=%ld\n",
                trayMs, windowMs, cpuMs, settledCpuMs, settledCpuUs, threadsCpuUs, rss, peak);
    XCloseDisplay(display);
    return 0;
}

/*
 * Decides the Qt platform from a snapshot of the environment. CurrentPlatformEnvironment reads the
 * variables and the command line's platform argument, and ChoosePlatform turns them into a
 * platform to set and a notice to print. An explicit choice is always kept. A Wayland session with
 * a reachable X display is sent to xcb; otherwise Wayland runs with the notice.
 */
#include "core/PlatformChoice.h"

#include <cstring>

namespace {

QString WaylandNotice() {
    return QStringLiteral(
        "Corvane: no X display is reachable, so Corvane runs on Wayland, where its alert windows "
        "cannot be placed in the corner of the screen and the global hotkeys Shift+F1, Shift+F2 "
        "and Shift+F3 do not work. Bind the commands \"corvane --toggle\", \"corvane "
        "--new-timer\" and \"corvane --new-clock\" to the desktop's own keyboard shortcuts "
        "instead.\n");
}

bool IsWayland(const QString& platform) {
    return platform.startsWith(QStringLiteral("wayland"));
}

} // namespace

PlatformChoice ChoosePlatform(const PlatformEnvironment& environment,
                              const std::function<bool()>& xDisplayReachable) {
    // The user's own choice stands; where it is Wayland, its limits are told all the same.
    const QString chosen = environment.platformArgument.isEmpty() ? environment.qpaPlatform
                                                                  : environment.platformArgument;
    // Only the first entry of a ';' list is tested, so "wayland;xcb" gets the notice and
    // "xcb;wayland" does not. QT_QPA_PLATFORM is left unchanged.
    if (!chosen.isEmpty()) {
        // Qt takes the first plugin of a list such as "wayland;xcb" that loads.
        return {QString(), IsWayland(chosen.section(u';', 0, 0)) ? WaylandNotice() : QString()};
    }
    // Without WAYLAND_DISPLAY nothing is set or said, and the X display is never probed.
    if (environment.waylandDisplay.isEmpty())
        return {};
    if (!environment.display.isEmpty() && xDisplayReachable())
        return {QStringLiteral("xcb"), QString()};
    return {QString(), WaylandNotice()};
}

PlatformEnvironment CurrentPlatformEnvironment(int argc, const char* const* argv) {
    PlatformEnvironment environment;
    environment.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    environment.display = qEnvironmentVariable("DISPLAY");
    // The bound i + 1 < argc skips a trailing "-platform" that has no value. When the option is
    // given twice, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.platformArgument = QString::fromLocal8Bit(argv[i + 1]);
    }
    return environment;
}

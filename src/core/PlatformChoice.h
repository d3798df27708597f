#pragma once
// Which Qt platform the program asks for, decided from the environment before the application
// object exists. Its alert windows must sit in the screen's corner above other windows and its
// hotkeys observe X11 input, so on a Wayland desktop it runs through XWayland where an X display
// is reachable; where none is, it runs on Wayland and says once what does not work there.

#include <QString>
#include <functional>

// The environment the decision reads.
struct PlatformEnvironment {
    QString qpaPlatform;      // $QT_QPA_PLATFORM
    QString platformArgument; // the value of "-platform" on the command line, which overrides it
    QString waylandDisplay;   // $WAYLAND_DISPLAY
    QString display;          // $DISPLAY
};

struct PlatformChoice {
    QString qpaPlatform; // what to set QT_QPA_PLATFORM to; empty: leave it as it is
    QString notice;      // what to say once on standard error; empty: nothing
};

// xDisplayReachable opens and closes a connection to $DISPLAY; it is asked only where the answer
// matters.
PlatformChoice ChoosePlatform(const PlatformEnvironment& environment,
                              const std::function<bool()>& xDisplayReachable);

// The environment of this process, with its command line.
PlatformEnvironment CurrentPlatformEnvironment(int argc, const char* const* argv);

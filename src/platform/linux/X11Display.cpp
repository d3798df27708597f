// Whether the X display named by $DISPLAY answers: a connection opened and closed at once.

#include "platform/Backends.h"

#include <X11/Xlib.h>

namespace platform {

bool XDisplayReachable() {
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace platform

#pragma once
// System-wide hotkeys. A backend observes every key event of the desktop without taking any away
// from the application that has the focus, and reports a hotkey to its handler as the message
// number of its action (see platform/HotkeyDecision.h for which events are hotkeys). The handler is
// called while the backend is handling the event: it only queues the action, which runs afterwards.

#include <functional>

namespace platform {

// The messages that hotkeys send to the main window.
enum HotkeyMessage : int {
    WM_SHOWHIDE = 1135,
    WM_ADDTIMER = 1136,
    WM_ADDCLOCK = 1137,
};

class KeyboardHook {
public:
    using Handler = std::function<void(int message)>;
    virtual ~KeyboardHook() = default;
    // Starts observing keys. False when no hotkeys can be had here; the backend has then said why
    // on standard error and the program goes on without them.
    virtual bool Install(Handler handler) = 0;
    // Stops observing; harmless when not installed.
    virtual void Remove() = 0;
};

} // namespace platform

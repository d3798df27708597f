#pragma once
// Where a command starts from an event (an action, a button, a hotkey, the tick), its errors end:
// RunCommand runs it, and an error that leaves it (a failed save or load, a value the dialog could
// not convert, a refused autostart write) is shown in the error box instead of travelling on into
// the signal-slot connection that started it. The application's notify stays as the last net.

#include <functional>

namespace CommandBoundary {
// Runs the command; true when it ended without an error, false after the error box was shown.
bool RunCommand(const std::function<void()>& command);
} // namespace CommandBoundary

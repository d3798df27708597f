#pragma once
// The backends of this operating system for the platform services whose interfaces live in
// core/platform/: the program creates them once and hands them to the main window.

#include <memory>

namespace platform {

class AutostartStore;
class KeyboardHook;
class SessionEnd;
class Sound;

std::unique_ptr<AutostartStore> CreateAutostartStore();
std::unique_ptr<KeyboardHook> CreateKeyboardHook();
std::unique_ptr<SessionEnd> CreateSessionEnd();
std::unique_ptr<Sound> CreateSound();

// Whether an X display can be connected to through $DISPLAY (always false where X11 is not the
// desktop's system). Opens and closes a connection; needs no application object.
bool XDisplayReachable();

} // namespace platform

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

} // namespace platform

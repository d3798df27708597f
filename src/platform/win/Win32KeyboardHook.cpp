// Global hotkeys on Windows: a low-level keyboard hook for the whole desktop. The system keeps
// the left Shift's "pressed since last asked" bit itself (bit 0 of GetAsyncKeyState), and a
// low-level hook sees each event before that bit takes note of it. Every event is passed on
// unchanged; a hotkey only hands its message to the handler, which queues the action for the main
// window so that it runs after the callback has returned.

#include "core/platform/KeyboardHook.h"
#include "platform/Backends.h"
#include "platform/HotkeyDecision.h"

#include <windows.h>

#include <cstdio>
#include <utility>

namespace platform {
namespace {

// The hook procedure is a plain function without a context of its own: the installed hook's
// handle and handler live here, for the one hook the program installs.
HHOOK KeyboardHookHandle = nullptr;
KeyboardHook::Handler KeyboardHookHandler;

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) {
        // Asked for every event, before the event's key is read: asking clears the bit.
        const bool leftShiftPressed = (GetAsyncKeyState(VK_LSHIFT) & 1) != 0;
        const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const KeyTransition transition =
            wParam == WM_KEYUP || wParam == WM_SYSKEYUP ? KeyTransition::Up : KeyTransition::Down;
        const std::optional<HotkeyMessage> message =
            DecideHotkey(transition, static_cast<int>(info->vkCode), leftShiftPressed);
        if (message && KeyboardHookHandler)
            KeyboardHookHandler(*message);
    }
    return CallNextHookEx(KeyboardHookHandle, code, wParam, lParam);
}

class Win32KeyboardHook final : public KeyboardHook {
public:
    Win32KeyboardHook() = default;
    Win32KeyboardHook(const Win32KeyboardHook&) = delete;
    Win32KeyboardHook& operator=(const Win32KeyboardHook&) = delete;
    ~Win32KeyboardHook() override { Remove(); }

    bool Install(Handler handler) override {
        Remove();
        KeyboardHookHandler = std::move(handler);
        KeyboardHookHandle =
            SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, GetModuleHandleW(nullptr), 0);
        if (!KeyboardHookHandle) {
            const DWORD error = GetLastError();
            KeyboardHookHandler = nullptr;
            std::fprintf(stderr,
                         "corvane: global hotkeys are off: the keyboard hook was refused (%lu)\n",
                         static_cast<unsigned long>(error));
            return false;
        }
        return true;
    }

    void Remove() override {
        if (KeyboardHookHandle)
            UnhookWindowsHookEx(KeyboardHookHandle);
        KeyboardHookHandle = nullptr;
        KeyboardHookHandler = nullptr;
    }
};

} // namespace

std::unique_ptr<KeyboardHook> CreateKeyboardHook() {
    return std::make_unique<Win32KeyboardHook>();
}

} // namespace platform

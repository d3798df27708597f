// The Windows keyboard hook on Windows, or under Wine through run.sh beside this file: injects key
// chords with SendInput while the hook is installed and checks which messages the hook handed to
// its handler. Exit status 0 when all are as expected.
#include "core/platform/KeyboardHook.h"
#include "platform/Backends.h"

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

std::vector<int> reported;

// Low-level hooks are called through the installing thread's message handling.
void Pump() {
    const ULONGLONG end = GetTickCount64() + 100;
    MSG msg;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Key(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_RSHIFT) {
        // Wine turns an injected VK_RSHIFT into the left Shift; the scan code alone is the right.
        input.ki.wVk = 0;
        input.ki.wScan = 0x36;
        input.ki.dwFlags |= KEYEVENTF_SCANCODE;
    }
    SendInput(1, &input, sizeof input);
    Pump();
}

// Presses the keys in order, releases them in reverse, and returns what the hook reported.
std::vector<int> Chord(std::initializer_list<WORD> keys) {
    reported.clear();
    for (const WORD key : keys)
        Key(key, false);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        Key(*key, true);
    return reported;
}

int failures = 0;
void Expect(const char* what, const std::vector<int>& got, const std::vector<int>& want) {
    const bool ok = got == want;
    std::printf("%s %s:", ok ? "ok  " : "FAIL", what);
    for (const int message : got)
        std::printf(" %d", message);
    std::printf("\n");
    failures += ok ? 0 : 1;
}

} // namespace

int main() {
    auto hook = platform::CreateKeyboardHook();
    if (!hook->Install([](int message) { reported.push_back(message); })) {
        std::printf("FAIL the hook was not installed\n");
        return 1;
    }
    Pump();
    Expect("left Shift + F1", Chord({VK_LSHIFT, VK_F1}), {1135});
    Expect("left Shift + F2", Chord({VK_LSHIFT, VK_F2}), {1136});
    Expect("left Shift + F3", Chord({VK_LSHIFT, VK_F3}), {1137});
    Expect("right Shift + F1", Chord({VK_RSHIFT, VK_F1}), {});
    Expect("F2 alone", Chord({VK_F2}), {});
    Expect("Ctrl + left Shift + F2", Chord({VK_LCONTROL, VK_LSHIFT, VK_F2}), {1136});
    Expect("Alt + left Shift + F3", Chord({VK_LMENU, VK_LSHIFT, VK_F3}), {1137});
    hook->Remove();
    Expect("left Shift + F1 after removal", Chord({VK_LSHIFT, VK_F1}), {});
    return failures == 0 ? 0 : 1;
}

#pragma once
// What a key event means for the global hotkeys, shared by every keyboard backend.
//
// A hotkey is the left Shift followed by F1, F2 or F3. The backends report each key event with a
// Windows virtual-key code and the left Shift's "pressed since last asked" bit: set when the left
// Shift went down after the previous question, cleared by asking. The bit is asked once for every
// key event, before the event's key is looked at, and the event's own press reaches the bit only
// after it has been asked (as on Windows, where a low-level hook sees an event before the system's
// key state does). Across a chord that gives exactly one action:
//
//   event            bit asked   then        action
//   Shift_L down     clear       bit set     none (not F1..F3)
//   F1 down          set         cleared     show/hide
//   (F1 repeats)     clear                   none
//   F1 up            clear                   none
//   Shift_L up       clear                   none
//
// The release of F1 counts like its press, but by then the press has used up the bit; it fires
// only when the left Shift has been pressed again in between. Any other key event between the
// Shift and the F key also uses the bit up: Ctrl or Alt pressed before the Shift make no
// difference, pressed after it they end the chord. An F key alone, or after the right Shift,
// finds the bit clear.

#include "core/platform/KeyboardHook.h"

#include <cstdint>
#include <optional>

namespace platform {

// Windows virtual-key codes of the keys that matter here (named apart from <windows.h>'s macros).
namespace vk {
inline constexpr int F1 = 0x70; // 112
inline constexpr int F2 = 0x71; // 113
inline constexpr int F3 = 0x72; // 114
inline constexpr int LeftShift = 0xA0;
inline constexpr int RightShift = 0xA1;
inline constexpr int LeftControl = 0xA2;
inline constexpr int RightControl = 0xA3;
inline constexpr int LeftAlt = 0xA4;
inline constexpr int RightAlt = 0xA5;
} // namespace vk

enum class KeyTransition : std::uint8_t { Down, Up };

// The message of a key event: the F key's message when the left Shift's bit was set, else none.
// Down and up are treated alike, and no other modifier is looked at.
std::optional<HotkeyMessage> DecideHotkey(KeyTransition transition, int vkCode,
                                          bool leftShiftPressedSinceAsked);

// The left Shift's "pressed since last asked" bit, for a backend whose system keeps none: it is
// built from the key events the backend observes.
class LeftShiftLatch {
public:
    explicit LeftShiftLatch(bool pressed = false) : FPressed(pressed) {}
    // Whether the left Shift was pressed since the previous question; clears the bit.
    bool Ask() {
        const bool pressed = FPressed;
        FPressed = false;
        return pressed;
    }
    // Takes note of a key event after it has been decided on.
    void Observe(KeyTransition transition, int vkCode) {
        if (transition == KeyTransition::Down && vkCode == vk::LeftShift)
            FPressed = true;
    }

private:
    bool FPressed;
};

// One observed key event: asks the latch, decides, then lets the latch see the event.
std::optional<HotkeyMessage> HandleKeyEvent(LeftShiftLatch& latch, KeyTransition transition,
                                            int vkCode);

} // namespace platform

/*
 * Maps a key event to a hotkey message and keeps the left Shift's latch in step. Deciding ignores
 * whether the key went down or up. HandleKeyEvent asks the latch before deciding and lets it see
 * the event only afterwards, so a Shift press sets the bit for the next event only.
 */
#include "platform/HotkeyDecision.h"

namespace platform {

std::optional<HotkeyMessage> DecideHotkey(KeyTransition /*transition*/, int vkCode,
                                          bool leftShiftPressedSinceAsked) {
    if (!leftShiftPressedSinceAsked)
        return std::nullopt;
    switch (vkCode) {
    case vk::F1:
        return WM_SHOWHIDE;
    case vk::F2:
        return WM_ADDTIMER;
    case vk::F3:
        return WM_ADDCLOCK;
    default:
        return std::nullopt;
    }
}

std::optional<HotkeyMessage> HandleKeyEvent(LeftShiftLatch& latch, KeyTransition transition,
                                            int vkCode) {
    const bool pressed = latch.Ask();
    const std::optional<HotkeyMessage> message = DecideHotkey(transition, vkCode, pressed);
    latch.Observe(transition, vkCode);
    return message;
}

} // namespace platform

// Placeholder until the X11 backend lands: no hotkeys.

#include "platform/KeyboardHook.h"

#include <cstdio>

namespace platform {
namespace {
class NoKeyboardHook final : public KeyboardHook {
public:
    bool Install(Handler) override {
        std::fputs("corvane: global hotkeys are not available\n", stderr);
        return false;
    }
    void Remove() override {}
};
} // namespace

std::unique_ptr<KeyboardHook> CreateKeyboardHook() {
    return std::make_unique<NoKeyboardHook>();
}
} // namespace platform

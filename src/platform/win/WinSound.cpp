// The warning sound on Windows: the system sound alias "SystemExclamation", played
// asynchronously; the result is ignored.

#include "core/platform/Sound.h"
#include "platform/Backends.h"

#include <windows.h>

#include <mmsystem.h>

namespace platform {
namespace {

static_assert((SND_ALIAS | SND_ASYNC) == 0x10001, "alias, asynchronous, nothing else");

class WinSound final : public Sound {
public:
    void PlayExclamation() override {
        PlaySoundW(L"SystemExclamation", nullptr, SND_ALIAS | SND_ASYNC);
    }
};

} // namespace

std::unique_ptr<Sound> CreateSound() {
    return std::make_unique<WinSound>();
}

} // namespace platform

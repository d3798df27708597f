// The warning sound through libcanberra: the freedesktop sound theme's "dialog-warning" event,
// played asynchronously on a context that lives as long as the program.

#include "platform/Sound.h"

#include <canberra.h>

namespace platform {
namespace {

class CanberraSound final : public Sound {
public:
    CanberraSound() {
        if (ca_context_create(&FContext) != CA_SUCCESS)
            FContext = nullptr;
    }
    ~CanberraSound() override {
        if (FContext)
            ca_context_destroy(FContext);
    }
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void PlayExclamation() override {
        if (FContext)
            ca_context_play(FContext, 0, CA_PROP_EVENT_ID, "dialog-warning", nullptr);
    }

private:
    ca_context* FContext = nullptr;
};

} // namespace

std::unique_ptr<Sound> CreateSound() {
    return std::make_unique<CanberraSound>();
}

} // namespace platform

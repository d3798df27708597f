// The warning sound through libcanberra: the freedesktop sound theme's "dialog-warning" event, on a
// context that lives as long as the program.
//
// Starting a sound takes libcanberra several milliseconds (it finds, opens and decodes the file),
// so a thousand alerts at once would hold the program for seconds. The sounds are therefore
// started on a thread of their own. As with the system sound on Windows, a new sound replaces the
// one still playing, so requests that arrive while one is being started merge into one.

#include "core/platform/Sound.h"
#include "platform/Backends.h"

#include <canberra.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

constexpr uint32_t SoundID = 1;

class CanberraSound final : public Sound {
public:
    CanberraSound() : FWorker([this] { Run(); }) {}
    ~CanberraSound() override {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FWake.notify_one();
        FWorker.join();
    }
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void PlayExclamation() override {
        {
            const std::lock_guard lock(FMutex);
            FRequested = true;
        }
        FWake.notify_one();
    }

private:
    void Run() {
        ca_context* context = nullptr;
        if (ca_context_create(&context) != CA_SUCCESS)
            context = nullptr;
        std::unique_lock lock(FMutex);
        for (;;) {
            FWake.wait(lock, [this] { return FRequested || FStopping; });
            if (FStopping)
                break;
            FRequested = false;
            lock.unlock();
            if (context) {
                // The result is ignored: without a sound card there is simply no sound.
                ca_context_cancel(context, SoundID);
                ca_context_play(context, SoundID, CA_PROP_EVENT_ID, "dialog-warning", nullptr);
            }
            lock.lock();
        }
        lock.unlock();
        if (context)
            ca_context_destroy(context);
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FRequested = false;
    bool FStopping = false;
    std::thread FWorker; // last: it starts once everything above exists
};

} // namespace

std::unique_ptr<Sound> CreateSound() {
    return std::make_unique<CanberraSound>();
}

} // namespace platform

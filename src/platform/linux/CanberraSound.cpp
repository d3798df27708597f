// The warning sound through libcanberra: the freedesktop sound theme's "dialog-warning" event, on a
// context that lives as long as the program.
//
// Starting a sound takes libcanberra several milliseconds (it finds, opens and decodes the file),
// so a thousand alerts at once would hold the program for seconds. The sounds are therefore
// started on a thread of their own. As with the system sound on Windows, a new sound replaces the
// one still playing, so requests that arrive while one is being started merge into one.
//
// The end. libcanberra plays each sound on a detached thread of its own, inside the driver module
// it loaded. Releasing the context would unload that module while such a thread may still be on
// its way out (it has signalled that it is done but not yet returned), which then runs code that
// is no longer there and crashes the ending program; and the release waits for every sound that
// is still being drained to the device. So the end only cancels what plays and ends our thread;
// the context goes with the process. Our thread blocks the signals that end the program, and so
// do libcanberra's threads, which take its signal mask: those signals reach the program's main
// thread and never cut a sound's system calls short.

#include "core/platform/Sound.h"
#include "platform/Backends.h"

#include <canberra.h>

#include <condition_variable>
#include <csignal>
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
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXFSZ})
            sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, nullptr);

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
        // Not released: see the top of this file.
        if (context)
            ca_context_cancel(context, SoundID);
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

// The end of the session on Linux: SIGTERM and SIGHUP (sent by a session that ends, by
// shutdown, or by the user) and SIGINT (Ctrl+C in the terminal that started the program) arrive
// through a self-pipe and are turned into EndRequested on the GUI thread. The signal handler only
// writes one byte, which is safe in a handler.
//
// SIGXFSZ is ignored while this object lives: a write past the file-size limit (ulimit -f) then
// fails like any other write, and the save reports it, instead of the signal killing the program
// with the alerts not yet on disk.

#include "core/platform/SessionEnd.h"
#include "platform/Backends.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int SignalWriteEnd = -1;

// Keeps errno for the code it interrupted. The write end never blocks: when the pipe is full,
// an end is already on its way.
extern "C" void OnEndSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(SignalWriteEnd, &byte, 1);
    errno = savedErrno;
}

class SignalSessionEnd final : public SessionEnd {
public:
    SignalSessionEnd() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, FPair) != 0) {
            FPair[0] = FPair[1] = -1;
            return;
        }
        ::fcntl(FPair[0], F_SETFL, ::fcntl(FPair[0], F_GETFL) | O_NONBLOCK);
        SignalWriteEnd = FPair[0];
        FNotifier = std::make_unique<QSocketNotifier>(FPair[1], QSocketNotifier::Read);
        connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] {
            char byte;
            [[maybe_unused]] const auto got = ::read(FPair[1], &byte, 1);
            Q_EMIT EndRequested();
        });
        struct sigaction action = {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &FOldTerm);
        sigaction(SIGHUP, &action, &FOldHup);
        sigaction(SIGINT, &action, &FOldInt);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &FOldXfsz);
    }
    ~SignalSessionEnd() override {
        if (FPair[0] < 0)
            return;
        sigaction(SIGTERM, &FOldTerm, nullptr);
        sigaction(SIGHUP, &FOldHup, nullptr);
        sigaction(SIGINT, &FOldInt, nullptr);
        sigaction(SIGXFSZ, &FOldXfsz, nullptr);
        SignalWriteEnd = -1;
        FNotifier.reset();
        ::close(FPair[0]);
        ::close(FPair[1]);
    }
    SignalSessionEnd(const SignalSessionEnd&) = delete;
    SignalSessionEnd& operator=(const SignalSessionEnd&) = delete;

private:
    int FPair[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> FNotifier;
    struct sigaction FOldTerm = {};
    struct sigaction FOldHup = {};
    struct sigaction FOldInt = {};
    struct sigaction FOldXfsz = {};
};

} // namespace

std::unique_ptr<SessionEnd> CreateSessionEnd() {
    return std::make_unique<SignalSessionEnd>();
}

} // namespace platform

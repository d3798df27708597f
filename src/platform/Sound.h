#pragma once
// The system's warning sound, played once for each alert window that opens.

#include <memory>

namespace platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Starts the sound and returns at once; a failure is ignored.
    virtual void PlayExclamation() = 0;
};

// The backend of this operating system.
std::unique_ptr<Sound> CreateSound();

} // namespace platform

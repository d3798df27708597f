#pragma once
// The system's warning sound, played once for each alert window that opens.

namespace platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Starts the sound and returns at once; a failure is ignored.
    virtual void PlayExclamation() = 0;
};

} // namespace platform

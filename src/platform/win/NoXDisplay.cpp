// Windows has no X display to reach.

#include "platform/Backends.h"

namespace platform {

bool XDisplayReachable() {
    return false;
}

} // namespace platform

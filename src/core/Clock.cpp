/*
 * Now() answers from a function set for tests when one is held, else from the system's current
 * local date-time.
 */
#include "core/Clock.h"

namespace {
std::function<TDateTime()>& Source() {
    static std::function<TDateTime()> source;
    return source;
}
} // namespace

TDateTime Clock::Now() {
    if (const auto& source = Source())
        return source();
    return FromQDateTime(QDateTime::currentDateTime());
}

void Clock::SetSourceForTesting(std::function<TDateTime()> source) {
    Source() = std::move(source);
}

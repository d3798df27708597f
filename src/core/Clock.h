#pragma once
// The one clock for "now". The due check, the overdue colouring and the dialog all read the
// current local date-time here, so that tests can set it.

#include "core/DateTime.h"

#include <functional>

namespace Clock {
// The current local date-time, with milliseconds.
TDateTime Now();

// Makes Now() answer from source; an empty source returns to the system clock.
void SetSourceForTesting(std::function<TDateTime()> source);
} // namespace Clock

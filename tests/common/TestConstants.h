#pragma once
// Values that several tests share, so that they agree on them.

#include "core/DateTime.h"

#include <QString>

namespace fixture {

// The day the tests' clock shows: 5 March 2024, 00:00.
inline constexpr TDateTime Day = 45356.0;
// The tests' clock, where a test sets one (MainFormFixture starts with it): 5 March 2024, 12:00.
inline constexpr TDateTime Now = Day + 0.5;

// The executable that the main window under test takes itself to be; autostart entries name it.
inline QString ExecutablePath() {
    return QStringLiteral("/opt/corvane/corvane");
}

} // namespace fixture

#include "core/DateTime.h"

#include <cmath>

namespace {
const QDate Epoch(1899, 12, 30);

// Splits a TDateTime into whole days and milliseconds of the day. Negative values count days
// before the epoch while the fraction still gives the time of day, as the format has always done.
void Split(TDateTime value, qint64& days, qint64& msecs) {
    const double whole = std::trunc(value);
    days = static_cast<qint64>(whole);
    msecs = std::llround(std::fabs(value - whole) * MSecsPerDay);
    if (msecs >= static_cast<qint64>(MSecsPerDay)) {
        msecs = 0;
        days += value < 0 ? -1 : 1;
    }
}
} // namespace

QDate DateOf(TDateTime value) {
    qint64 days, msecs;
    Split(value, days, msecs);
    return Epoch.addDays(days);
}

QTime TimeOf(TDateTime value) {
    qint64 days, msecs;
    Split(value, days, msecs);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
}

QDateTime ToQDateTime(TDateTime value) {
    return QDateTime(DateOf(value), TimeOf(value));
}

TDateTime FromDateAndTime(QDate date, QTime time) {
    const auto days = static_cast<double>(Epoch.daysTo(date));
    const double fraction = time.msecsSinceStartOfDay() / MSecsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime FromQDateTime(const QDateTime& value) {
    return FromDateAndTime(value.date(), value.time());
}

TDateTime DateOnly(TDateTime value) {
    return FromDateAndTime(DateOf(value), QTime(0, 0));
}

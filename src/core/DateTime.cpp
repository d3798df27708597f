#include "core/DateTime.h"

#include "core/Errors.h"
#include "core/RegionalFormat.h"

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
        // Rounded up to the next midnight: the next day on the calendar, before the epoch too.
        msecs = 0;
        ++days;
    }
}

constexpr qint64 MSecsPerDayInt = 86400000;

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

TDateTime ShiftMinutes(TDateTime value, int minutes) {
    // Milliseconds from the epoch's midnight along the calendar. The double itself counts the
    // time of day away from the epoch for days before it, so adding a fraction of a day to it
    // would move those times the wrong way, and would carry its rounding into the result.
    qint64 days, msecs;
    Split(value, days, msecs);
    const qint64 moment = days * MSecsPerDayInt + msecs + qint64(minutes) * 60000;
    qint64 day = moment / MSecsPerDayInt;
    qint64 ofDay = moment % MSecsPerDayInt;
    if (ofDay < 0) {
        ofDay += MSecsPerDayInt;
        --day;
    }
    const QDate date = Epoch.addDays(day);
    const TDateTime result =
        FromDateAndTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ofDay)));
    // The data file holds the years 1 to 9999: its reader takes no more than four digits.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw EConvertError::InvalidDateTime(RegionalFormat::System().Format(result));
    return result;
}

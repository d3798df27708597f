#pragma once
// TDateTime: days since 30 December 1899 as a double, local time; the fraction is the time of
// day. Conversions to and from Qt's date and time types, exact to the millisecond.

#include <QDate>
#include <QDateTime>
#include <QTime>

using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;

// The span of m minutes as a fraction of a day.
constexpr TDateTime MinutesSpan(int minutes) {
    return minutes / 1440.0;
}

// The date and the time of day (to the millisecond) that a TDateTime stands for.
QDate DateOf(TDateTime value);
QTime TimeOf(TDateTime value);
QDateTime ToQDateTime(TDateTime value);

TDateTime FromDateAndTime(QDate date, QTime time);
TDateTime FromQDateTime(const QDateTime& value);

// The whole-day part: that day at 00:00.
TDateTime DateOnly(TDateTime value);

// `value` moved `minutes` later on the calendar (earlier when negative), to the millisecond:
// the date and the time of day change together, before 30 December 1899 as after it. A result
// outside the years the data file can hold (1 to 9999) raises EConvertError with the text the
// file would have held, as its reader would, and nothing changes.
TDateTime ShiftMinutes(TDateTime value, int minutes);
